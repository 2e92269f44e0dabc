#pragma once
// One way to fail. Every call of the engine layer and the level data that the player's machine or outside
// input can make fail (a full disk, a damaged or locked file, a bad script line) returns a Status, or a
// Result<T> when it also has a value to give. Both are [[nodiscard]]: a failure that nobody looks at is a
// compile error (-Werror=unused-result).
//
// The misuse policy:
//   * Programming errors assert: a null where the contract forbids it, an index out of range that our own
//     code computed, calling a step out of order, reading the value of a failed Result. They are fixed in
//     the code, never handled at run time.
//   * Bad input is a Status: anything a file, the network, the command line, a script or a stored value
//     can hold. It is logged once, with its reason, where it is handled, and the game goes on.
//
// The kind tells the caller what a failure means for the data behind it, so stored progress is never given
// up on a guess: only Damaged justifies moving a file aside; Unavailable (locked, no permission, an I/O
// error, something that is not a regular file) means "leave it where it is and do not write over it".
#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace engine {

enum class Failure {
    None,         // success
    Missing,      // nothing at the path: a first start, not an error of the file
    Damaged,      // the content is not what it must be (not ours, malformed, truncated, too large)
    Unavailable,  // it exists but cannot be used now: locked, permissions, I/O error, not a regular file
    Invalid,      // a value from outside (command line, script, stored field) is out of range or malformed
    Failed,       // the operation itself did not complete (a write on a full disk, a folder not made)
};

class [[nodiscard]] Status {
public:
    std::string error;  // empty when the operation succeeded; otherwise what went wrong, in a few words

    Status() = default;

    bool ok() const { return kind_ == Failure::None; }
    Failure kind() const { return kind_; }
    bool is(Failure kind) const { return kind_ == kind; }

    static Status success() { return {}; }
    /// A failure of `kind`; `why` must say what went wrong in a few words and may not be empty.
    static Status failure(std::string why, Failure kind = Failure::Failed) {
        assert(!why.empty());
        assert(kind != Failure::None);
        return Status(kind, std::move(why));
    }
    static Status missing(std::string why) { return failure(std::move(why), Failure::Missing); }
    static Status damaged(std::string why) { return failure(std::move(why), Failure::Damaged); }
    static Status unavailable(std::string why) { return failure(std::move(why), Failure::Unavailable); }
    static Status invalid(std::string why) { return failure(std::move(why), Failure::Invalid); }

    /// Explicitly drops the outcome, where a caller has a reason written beside the call.
    void ignore() const {}

private:
    Status(Failure kind, std::string why) : error(std::move(why)), kind_(kind) {}
    Failure kind_ = Failure::None;
};

/// A value or the Status that says why there is none.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts, as a return statement wants
    Result(Status failure) : status_(std::move(failure)) {
        assert(!status_.ok() && "a Result without a value needs a failure");
    }

    bool ok() const { return value_.has_value(); }
    const Status& status() const { return status_; }
    const std::string& error() const { return status_.error; }
    bool is(Failure kind) const { return status_.is(kind); }

    /// The value; asserts that there is one.
    T& value() & {
        assert(ok());
        return *value_;
    }
    const T& value() const& {
        assert(ok());
        return *value_;
    }
    T&& value() && {
        assert(ok());
        return std::move(*value_);
    }
    T valueOr(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace engine
