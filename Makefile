# The two commands of the README, and a few more for developers.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: play test game build deps test-deps web web-deps sanitize install man package package-test \
  screenshots page-screenshots golden clean help

# Installs what is missing, builds the game and starts it in a window.
play: deps game
	@echo "kopflos: kopflos --help lists the options; make man shows the manual page, docs/ the rest"
	./$(BUILD)/kopflos

# Installs what is missing, builds everything and runs every test.
test: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(BUILD) && ! ctest -N -L web | grep -q "^Total Tests: 0$$" || echo "kopflos: the web" \
	  "page's tests were left out (no emscripten, Node.js or browser); ./scripts/install-deps.sh" \
	  "--web installs what they need, and the next make test runs them"

# Lists these commands, each with the first sentence of the comment above it.
help:
	@awk '/^# / { if (!done) { said = said (said ? " " : "") substr($$0, 3); \
	    if (said ~ /\.( |$$)/) { sub(/\.( .*|$$)/, ".", said); done = 1 } } next } \
	  /^\.PHONY/ { next } \
	  /^[a-z][a-z0-9-]*:/ && said { name = $$1; sub(/:.*/, "", name); \
	    printf "  make %-18s %s\n", name, said } { said = ""; done = 0 }' $(firstword $(MAKEFILE_LIST))

# The game alone: the executable, its data files and the generators they are made with. A new
# build directory leaves the tests out (they need GoogleTest); one that has them keeps them.
game: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DKOPFLOS_TESTS=OFF) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target kopflos

# Everything: the game, the tests and the benchmarks.
build: test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOPFLOS_TESTS=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Installs the Debian packages the game needs, only those missing.
deps:
	./scripts/install-deps.sh

# The game in a web page: build-web/kopflos.html, one file that plays from disk or any web server.
web: web-deps game
	./scripts/build-web.sh $(BUILD) build-web

# Installs what the web page's build and its tests need.
web-deps:
	./scripts/install-deps.sh --web

# Installs what the tests need besides the game's own.
test-deps:
	./scripts/install-deps.sh --test

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: test-deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKOPFLOS_SANITIZE=ON >/dev/null
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -j $(JOBS)

# Installs under PREFIX (default /usr/local): the executable, its data, icons, desktop entry,
# metainfo and manual page. The build is configured for PREFIX, so that the manual page names
# the data folder where it is installed.
PREFIX ?= /usr/local
install: game
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target kopflos
	cmake --install $(BUILD) --prefix $(PREFIX)

# Shows the manual page of this build, which `man -M build/man kopflos` also finds.
man: game
	@command -v man >/dev/null || { echo "kopflos: man is missing; sudo apt-get install man-db" \
	  "installs it, or read $(BUILD)/man/man6/kopflos.6" >&2; exit 1; }
	man -M $(BUILD)/man kopflos

# The package's architecture: this machine's, or arm64 (cross-built, and checked under qemu).
HOST_ARCH := $(shell dpkg --print-architecture 2>/dev/null)
ARCH ?= $(HOST_ARCH)

# An ARCH that some shells export as the machine name (x86_64) counts as this machine too.
ifneq ($(filter $(ARCH),$(HOST_ARCH) $(shell uname -m)),)
# The Debian package build-package/kopflos_VERSION_ARCH.deb, for /usr, built with Debian's flags.
package:
	./scripts/install-deps.sh --package
	./scripts/build-package.sh build-package

# The package's checks (lintian, the desktop entry, the metainfo, its contents and size), then
# its install, a session and its removal in a brand-new Debian 12 root (as root: it chroots).
package-test:
	./scripts/install-deps.sh --package-test
	./scripts/build-package.sh build-package
	./tests/package/check.sh build-package/kopflos_*.deb
	./tests/package/install_test.sh build-package/kopflos_*.deb
else
# The package cross-built for ARCH: build-package-ARCH/kopflos_VERSION_ARCH.deb.
package:
	./scripts/install-deps.sh --package-$(ARCH)
	JOBS=$(JOBS) ./scripts/build-package.sh build-package-$(ARCH) $(ARCH)

# Its checks, and every golden run played by its own executable under qemu: from the script file
# as stored, and from standard input as this machine's build of the game plays it.
package-test:
	./scripts/install-deps.sh --package-test-$(ARCH)
	JOBS=$(JOBS) ./scripts/build-package.sh build-package-$(ARCH) $(ARCH)
	./tests/package/check.sh build-package-$(ARCH)/kopflos_*_$(ARCH).deb
	$(MAKE) --no-print-directory game
	./tests/package/golden_runs.sh build-package-$(ARCH)/kopflos_*_$(ARCH).deb $(BUILD)/kopflos
endif

# The Windows cross-build's compiler, Wine, and its static libraries built from Debian's sources
# (in the user's cache; see docs/windows.md).
.PHONY: windows-deps
windows-deps:
	./scripts/install-deps.sh --windows
	./scripts/build-windows-deps.sh

# The game for 64-bit Windows: build-windows/kopflos-VERSION-win64.zip, cross-built with the
# libraries above (docs/windows.md).
.PHONY: windows
windows: windows-deps
	JOBS=$(JOBS) ./scripts/build-windows.sh build-windows

# The Windows zip's checks under Wine: the test programs (windows-test), every golden run byte
# for byte (from the file, with CRLF line ends, and from standard input), and a window session on
# a virtual display that the native build replays to the same transcript.
.PHONY: windows-check
windows-check: windows-test windows test-deps build
	./scripts/install-deps.sh --windows-test
	./scripts/golden-wine.sh $(BUILD) build-windows
	./scripts/window-wine.sh $(BUILD) build-windows

# The tests of the Windows build under Wine, in build-windows: GoogleTest built with the toolchain
# into the libraries' prefix, then every test program and the golden runs through CTest, and the
# window test on a virtual X server (see docs/windows.md). The same build type as `make windows`,
# so that the two share their objects. One Wine server serves the whole run and stays 30 s after
# its last program: a server that ended between two tests reset the next one's connection.
.PHONY: windows-test
windows-test: windows-deps
	./scripts/install-deps.sh --windows-test
	./scripts/build-windows-googletest.sh
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOPFLOS_TESTS=ON >/dev/null
	cmake --build build-windows -j $(JOBS)
	WINEPREFIX=$${KOPFLOS_WINE_PREFIX:-$${XDG_CACHE_HOME:-$$HOME/.cache}/kopflos/windows/wine} \
	  wineserver -p30 2>/dev/null || true
	cd build-windows && ctest --output-on-failure -j $(JOBS)

# The README's screenshots, made by the headless runner from docs/screenshots.script.
screenshots: deps game
	./scripts/screenshots.sh $(BUILD)

# The web page's pictures in docs/pictures, on a desktop and a phone, from a real run in
# Chromium with the web tests' tools.
page-screenshots: web
	cd tests/web && npm ci --no-audit --no-fund
	node scripts/page-screenshots.mjs build-web/kopflos.html

# The golden runs' expected outputs, written anew from tests/golden/NAME.script for a meant change.
golden: deps build
	./scripts/golden.sh $(BUILD)

# Every folder the commands above and their scripts build in: the native build (with the web
# tests' page in it), the sanitized one, the package's, the web page's, bench/fuzz's, the earlier
# page that bench/web_page.mjs builds to measure beside, and the web tests' node modules that
# their setup installs. The caches in ~/.cache/kopflos stay (docs/developing.md).
clean:
	rm -rf $(BUILD) build-sanitize build-package build-package-* build-web build-web-before \
	  build-windows build-fuzz tests/web/node_modules
