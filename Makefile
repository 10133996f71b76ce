# make demo: install what is missing, build, run the effect on the built-in test chart.
# make test: install what is missing, build every target, run every test.
.PHONY: all setup build test demo clean

all: build

setup:
	bash scripts/setup.sh

build: setup
	cmake --preset native && cmake --build --preset native -j$$(nproc)
	cmake --preset linux32 && cmake --build --preset linux32 -j$$(nproc)
	cmake --preset win32 && cmake --build --preset win32 -j$$(nproc)

test: setup
	bash scripts/test.sh

demo: setup
	bash scripts/demo.sh

clean:
	rm -rf build
