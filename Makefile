# Set-up commands: `make play` builds the Release game alone and starts it; `make test` builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test through
# CTest. `make install PREFIX=DIR`, `make uninstall` and `make deb` install, remove and package
# the Release game.
JOBS ?= $(shell nproc)
ARGS ?=
# WERROR=ON turns compiler warnings into errors (the CI build); build/asan keeps the last setting.
WERROR ?=
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
# The package's file times: the commit's, so that two packages of one commit are the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 0)

.PHONY: play test build release release-config game bench fuzz deps format check clean install uninstall deb

deps:
	./scripts/install-deps

release-config: deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release

# Everything in Release: the game, its installed files, the tests and the benchmarks.
release: release-config
	cmake --build build/release -j $(JOBS)

game: release-config
	cmake --build build/release --target arrowtime -j $(JOBS)

play: game
	./build/release/app/arrowtime $(ARGS)

install: release-config
	cmake --build build/release --target arrowtime arrowtime_data -j $(JOBS)
	cmake --install build/release --prefix $(PREFIX)

uninstall:
	cmake -DMANIFEST=build/release/install_manifest.txt -P cmake/Uninstall.cmake

deb: release-config
	cmake --build build/release --target arrowtime arrowtime_data -j $(JOBS)
	# The archive keeps its members' modes: made under one umask, as dpkg-buildpackage does.
	cd build/release && umask 022 && SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cpack -G DEB

build: deps
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DARROWTIME_SANITIZE=ON \
	  $(if $(WERROR),-DARROWTIME_WERROR=$(WERROR))
	cmake --build build/asan -j $(JOBS)

test: build
	cd build/asan && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: release-config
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
