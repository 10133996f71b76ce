# make demo: install what is missing, build, run the effect on the built-in test chart.
# make designer: the look designer, one self-contained page (build/web/designer.html) to open
# in a browser from the file system.
# make test: install what is missing, build every target, run every test (the sanitizer builds
# and a few seconds of each fuzzer included).
# make sanitize: the test suites of native and linux32 under AddressSanitizer and UBSan.
# make fuzz: every fuzzer for FUZZ_SECONDS (default 60) each.
# make docs: build ovhost and draw the pictures of the user's guide (docs/guide.md) into docs/guide/.
# make bench: the benchmarks of native, linux32 and the .ovx under wine in one table (shown, not asserted).
.PHONY: all setup build test sanitize fuzz demo designer docs bench clean

all: build

setup:
	bash scripts/setup.sh

build: setup
	cmake --preset native && cmake --build --preset native -j$$(nproc)
	cmake --preset linux32 && cmake --build --preset linux32 -j$$(nproc)
	cmake --preset win32 && cmake --build --preset win32 -j$$(nproc)

test: setup
	bash scripts/test.sh

sanitize: setup
	OVFX_PRESETS="native-asan linux32-asan" bash scripts/test.sh

fuzz: setup
	bash scripts/fuzz.sh

demo: setup
	bash scripts/demo.sh

designer: setup
	bash scripts/designer.sh

docs: setup
	bash scripts/docs.sh

bench: setup
	bash bench/run-bench.sh

clean:
	rm -rf build
