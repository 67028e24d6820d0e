# Set-up commands: `make play` builds a Release game and starts it; `make test` builds with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test through CTest.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: play test build release bench deps format clean

deps:
	./scripts/install-deps

release: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

play: release
	./build/release/app/arrowtime $(ARGS)

build: deps
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DARROWTIME_SANITIZE=ON
	cmake --build build/asan -j $(JOBS)

test: build
	cd build/asan && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: release
	cmake --build build/release --target benchmarks -j $(JOBS)
	for b in build/release/bench/bench_*; do $$b; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
