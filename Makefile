# make demo: install what the demo needs (and only that), build ovhost and the frei0r filter, run
# the effect on the built-in test chart.
# make designer: the look designer, one self-contained page (build/web/designer.html) to open
# in a browser from the file system.
# make test: install what is missing, build every target, run every test (the sanitizer builds
# and a few seconds of each fuzzer included).
# make sanitize: the test suites of native and linux32 under AddressSanitizer and UBSan.
# make fuzz: every fuzzer for FUZZ_SECONDS (default 60) each.
# make docs: build ovhost and draw the pictures of the user's guide (docs/guide.md) into docs/guide/.
# make package: the Debian packages (ovhost with the module, the frei0r filter, the guide with
# the designer page) in build/packages/, each checked by lintian.
# make bench: the benchmarks of native, linux32 and the .ovx under wine in one table (shown, not asserted).
.PHONY: all setup build test sanitize fuzz demo designer docs package bench clean

all: build

setup:
	bash scripts/setup.sh

build: setup
	cmake --preset native -DOVFX_BUILD_TESTS=ON && cmake --build --preset native -j$$(nproc)
	cmake --preset linux32 -DOVFX_BUILD_TESTS=ON && cmake --build --preset linux32 -j$$(nproc)
	cmake --preset win32 -DOVFX_BUILD_TESTS=ON && cmake --build --preset win32 -j$$(nproc)

test: setup
	bash scripts/test.sh

sanitize: setup
	OVFX_PRESETS="native-asan linux32-asan" bash scripts/test.sh

fuzz: setup
	bash scripts/fuzz.sh

demo:
	bash scripts/setup.sh demo
	bash scripts/demo.sh

designer:
	bash scripts/setup.sh designer
	bash scripts/designer.sh

docs:
	bash scripts/setup.sh docs
	bash scripts/docs.sh

bench: setup
	bash bench/run-bench.sh

package:
	bash scripts/setup.sh package
	bash scripts/package.sh

clean:
	rm -rf build
