#pragma once
// Audio: the mixer device (sdl backend) or a silent mixer that keeps time (headless), clips and sources.

namespace engine {

class Audio {
public:
    /// Opens the audio device when `device` is true and one can be had; otherwise runs silent.
    explicit Audio(bool device);
    ~Audio();
    bool hasDevice() const { return device_; }

private:
    bool device_ = false;
};

}  // namespace engine
