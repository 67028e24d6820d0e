# Set-up commands: `make play` builds the Release game alone and starts it; `make test` builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test through
# CTest. `make install PREFIX=DIR`, `make uninstall` and `make deb` install, remove and package
# the Release game.
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local
# The package's file times: the commit's, so that two packages of one commit are the same bytes.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null || echo 0)

.PHONY: play test build release release-config game bench deps format clean install uninstall deb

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
	cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DARROWTIME_SANITIZE=ON
	cmake --build build/asan -j $(JOBS)

test: build
	cd build/asan && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: release-config
	cmake --build build/release --target benchmarks -j $(JOBS)
	for b in build/release/bench/bench_*; do $$b; done

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
