# The two commands of the README, and a few more for developers.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test game build deps test-deps web web-deps sanitize install screenshots golden clean

play: deps game
	./$(BUILD)/kopflos

test: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The game alone: the executable, its data files and the generators they are made with. A new
# build directory leaves the tests out (they need GoogleTest); one that has them keeps them.
game:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DKOPFLOS_TESTS=OFF) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target kopflos

# Everything: the game, the tests and the benchmarks.
build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOPFLOS_TESTS=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

deps:
	./scripts/install-deps.sh

# The game in a web page: build-web/kopflos.html, one file that plays from disk or any web server.
web: web-deps game
	./scripts/build-web.sh $(BUILD) build-web

web-deps:
	./scripts/install-deps.sh --web

test-deps:
	./scripts/install-deps.sh --test

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: test-deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKOPFLOS_SANITIZE=ON >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# Installs under PREFIX (default /usr/local): the executable, its data and a desktop entry.
PREFIX ?= /usr/local
install: deps game
	cmake --install $(BUILD) --prefix $(PREFIX)

# The README's screenshots, made by the headless runner from docs/screenshots.script.
screenshots: deps game
	./scripts/screenshots.sh $(BUILD)

# The golden runs' expected outputs, written anew from tests/golden/NAME.script for a meant change.
golden: deps build
	./scripts/golden.sh $(BUILD)

clean:
	rm -rf $(BUILD) build-sanitize
