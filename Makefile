# Set-up commands: `make play` builds a Release game and starts it; `make test` builds with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs every test through CTest.
JOBS ?= $(shell nproc)
ARGS ?=
# WERROR=ON turns compiler warnings into errors (the CI build); build/asan keeps the last setting.
WERROR ?=
FUZZ_SECONDS ?= 60

.PHONY: play test build release bench fuzz deps format check clean

deps:
	./scripts/install-deps

release: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

play: release
	./build/release/app/arrowtime $(ARGS)

build: deps
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DARROWTIME_SANITIZE=ON \
	  $(if $(WERROR),-DARROWTIME_WERROR=$(WERROR))
	cmake --build build/asan -j $(JOBS)

test: build
	cd build/asan && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: release
	cmake --build build/release --target benchmarks -j $(JOBS)
	for b in build/release/bench/bench_*; do $$b; done

# Every fuzz target built with clang and libFuzzer (and ASan, UBSan), then run FUZZ_SECONDS each.
fuzz: deps
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" \
	  "-DCMAKE_C_FLAGS_DEBUG=-g -O1" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 \
	  -DARROWTIME_SANITIZE=ON -DARROWTIME_FUZZ=ON -DARROWTIME_TESTS=OFF -DARROWTIME_BENCH=OFF
	cmake --build build/fuzz --target fuzz_targets -j $(JOBS)
	./scripts/run-fuzz $(FUZZ_SECONDS)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

# The rules no compiler checks: formatting, the include layers, content that its generator makes.
check: deps
	git ls-files -z '*.h' '*.cpp' | xargs -0 clang-format --dry-run -Werror
	./scripts/check-includes
	./scripts/check-content

clean:
	rm -rf build
