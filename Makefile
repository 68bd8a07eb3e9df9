# The two commands of the README, and a few more for developers.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The builds' make runs print no "Entering directory" lines for each of their folders.
MAKEFLAGS += --no-print-directory

.PHONY: play test game build bench deps test-deps web web-deps sanitize install man package \
  package-test screenshots page-screenshots golden clean help

# The builds are CMakePresets.json's, shared with IDEs and CI: configure, build and test presets
# by name. Their plain output (which compiler, which libraries) is left out; warnings and errors
# still show. BUILD=DIR gives the native presets' settings another folder.
configure = cmake --preset $(1) $(if $(filter-out build,$(BUILD)),$(if $(filter native bench,$(1)),-B $(BUILD))) $(2) >/dev/null
ifeq ($(BUILD),build)
build_native = cmake --build --preset $(1) -j $(JOBS)
test_native = ctest --preset $(1) -j $(JOBS)
else
build_native = cmake --build $(BUILD) -j $(JOBS) $(2)
test_native = ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(2)
endif

# Installs what is missing, builds the game and starts it in a window.
play: deps game
	@echo "kopflos: kopflos --help lists the options; make man shows the manual page, docs/ the rest"
	./$(BUILD)/kopflos

# Installs what is missing, builds everything and runs every test.
test: test-deps build
	$(call test_native,native)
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
	$(if $(wildcard $(BUILD)/CMakeCache.txt),,$(call configure,native,-DKOPFLOS_TESTS=OFF))
	$(call build_native,game,--target kopflos)

# The game and its tests; the benchmarks are left to make bench.
build: test-deps
	$(call configure,native)
	$(call build_native,native)

# The benchmarks of bench/ in BUILD/bench, with the game; each prints its figures when run by
# hand (docs/performance.md). The next make build or make test leaves them out again.
bench: test-deps
	./scripts/install-deps.sh --bench
	$(call configure,bench)
	$(call build_native,bench,--target benchmarks)
	@echo "kopflos: the benchmarks are $(BUILD)/bench/bench_*; docs/performance.md says how to run" \
	  "each, and its file's first lines what it measures"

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
	$(call configure,sanitize)
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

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

# The package's checks (lintian, the desktop entry, the metainfo, its contents and size), every
# golden run played by its own executable and data files, then its install, a session and its
# removal in a brand-new Debian 12 root (as root: it chroots).
package-test: test-deps
	./scripts/install-deps.sh --package-test
	./scripts/build-package.sh build-package
	./tests/package/check.sh build-package/kopflos_*.deb
	$(MAKE) build
	$(call golden_runs_of_package,build-package,)
	./tests/package/install_test.sh build-package/kopflos_*.deb
else
# The package cross-built for ARCH: build-package-ARCH/kopflos_VERSION_ARCH.deb.
package:
	./scripts/install-deps.sh --package-$(ARCH)
	JOBS=$(JOBS) ./scripts/build-package.sh build-package-$(ARCH) $(ARCH)

# Its checks, and every golden run played by its own executable under qemu: from the script file
# as stored, and from standard input as this machine's build of the game plays it.
package-test: test-deps
	./scripts/install-deps.sh --package-test-$(ARCH)
	JOBS=$(JOBS) ./scripts/build-package.sh build-package-$(ARCH) $(ARCH)
	./tests/package/check.sh build-package-$(ARCH)/kopflos_*_$(ARCH).deb
	$(MAKE) build
	$(call golden_runs_of_package,build-package-$(ARCH),$$(cat build-package-$(ARCH)/emulator.txt))
endif

# The golden runs of the native build's tests (tests/app/golden_runs_endtoend_test.cpp), played by
# another build's program: the executable $(1) through the wrapper words $(2), its data in $(3).
golden_runs_of = KOPFLOS_GOLDEN_PROGRAM=$(1) KOPFLOS_GOLDEN_RUNNER="$(2)" KOPFLOS_GOLDEN_DATA=$(3) \
	  $(call test_native,golden,-R ^Sessions/GoldenRun)
# The same for the package in the folder $(1), unpacked there, under the emulator $(2) if any.
golden_runs_of_package = rm -rf $(1)/unpacked && dpkg-deb -x $(1)/kopflos_*.deb $(1)/unpacked && \
	  $(call golden_runs_of,$(CURDIR)/$(1)/unpacked/usr/games/kopflos,$(2),$(CURDIR)/$(1)/unpacked/usr/share/kopflos)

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
	$(call golden_runs_of,$(CURDIR)/build-windows/kopflos.exe,$$(cat build-windows/emulator.txt),$(CURDIR)/build-windows)
	./scripts/window-wine.sh $(BUILD) build-windows

# The tests of the Windows build under Wine, in build-windows: GoogleTest built with the toolchain
# into the libraries' prefix, then every test program and the golden runs through CTest, and the
# window test on a virtual X server (see docs/windows.md). The same build type as `make windows`,
# so that the two share their objects. One Wine server serves the whole run and stays 30 s after
# its last program: a server that ended between two tests reset the next one's connection. The
# server the build's test listing left is ended first (its desktop was on a virtual display that
# has gone), and a test program that Wine keeps from ending runs once more after its timeout.
.PHONY: windows-test
windows-test: windows-deps
	./scripts/install-deps.sh --windows-test
	./scripts/build-windows-googletest.sh
	$(call configure,windows-test)
	cmake --build --preset windows-test -j $(JOBS)
	WINEPREFIX=$${KOPFLOS_WINE_PREFIX:-$${XDG_CACHE_HOME:-$$HOME/.cache}/kopflos/windows/wine} \
	  sh -c 'wineserver -k; wineserver -w; wineserver -p30' 2>/dev/null || true
	ctest --preset windows-test -j $(JOBS)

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
