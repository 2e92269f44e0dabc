# Daily work; the same steps as ./play and ./test.
.PHONY: build dev test bench fuzz format clean deps screenshots deb web web-node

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

# The browser build in build/web (the toolchain and its libraries are installed on first use, outside
# the clone); web-node: the same game under node with the desktop's command line.
web:
	scripts/web-build web

web-node:
	scripts/web-build web-node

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

# The Debian package, build/package/glimmerdrop_<version>_<arch>.deb (packaging/Package.cmake).
deb: deps
	scripts/build-deb

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h' '*.c')

clean:
	rm -rf build

screenshots: build
	scripts/screenshots build/release/glimmerdrop
