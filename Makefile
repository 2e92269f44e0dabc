# Daily work; the same steps as ./play and ./test.
.PHONY: build dev test bench fuzz format clean deps screenshots

deps:
	scripts/install-deps

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

dev: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev

test:
	./test

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench
	@for b in build/bench/bench_*; do echo "== $$b"; $$b --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

# Each target runs FUZZ_SECONDS (default 60) from its committed seeds (tests/fuzz/corpus/NAME); what it
# finds goes to build/fuzz/corpus/NAME. tests/fuzz/NAME.flags holds a target's own libFuzzer flags.
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz
	@for f in build/fuzz/fuzz_*; do n=$$(basename $$f); echo "== $$n"; mkdir -p build/fuzz/corpus/$$n tests/fuzz/corpus/$$n; \
	  $$f -max_total_time=$${FUZZ_SECONDS:-60} -print_final_stats=1 $$(cat tests/fuzz/$$n.flags 2>/dev/null) \
	    build/fuzz/corpus/$$n tests/fuzz/corpus/$$n || exit 1; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h' '*.c')

clean:
	rm -rf build

screenshots: build
	scripts/screenshots build/release/glimmerdrop
