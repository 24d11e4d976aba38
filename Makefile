# Thin wrapper over CMake.
#   make run        build the program alone and start the questionnaire
#   make test       build the program and the tests (GoogleTest), run the tests
#   make bench      build and run the benchmarks (Google Benchmark)
#   make install    install the stripped program, its manual page and the
#                   report's schema under $(DESTDIR)$(PREFIX); make uninstall
#                   removes them again
#   make package    build the Debian package lifeexp_<version>_<arch>.deb
#   make web        build the browser edition's page into $(WEB)/ (Emscripten)
BUILD ?= build
PACKAGE_BUILD ?= build-package
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all build run test bench install uninstall package exhaustive web clean

all: build

# A fresh build directory builds the program alone; test and bench switch
# their part on in the same directory, and the program is built only once.
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DLIFEEXP_TESTS=OFF $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target lifeexp

run: build
	./$(BUILD)/lifeexp

# A test that cannot run here is reported skipped; LIFEEXP_SKIPS_FAIL=1 (CI)
# makes any skip a failure.
LIFEEXP_SKIPS_FAIL ?=
test:
	cmake -S . -B $(BUILD) -DLIFEEXP_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --output-junit ctest-results.xml
	@cmake -DRESULTS=$(BUILD)/ctest-results.xml -DLIFEEXP_SKIPS_FAIL=$(LIFEEXP_SKIPS_FAIL) \
	  -P cmake/ReportSkips.cmake

bench:
	cmake -S . -B $(BUILD) -DLIFEEXP_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# The same as `cmake --install $(BUILD) --prefix $(PREFIX) --strip` with
# DESTDIR in the environment. The install manifest and the directories the
# install created stay in $(BUILD) for uninstall.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

uninstall:
	cmake -DBUILD="$(BUILD)" -P cmake/Uninstall.cmake

# The tested build (RelWithDebInfo, which strip leaves as Release) with
# Debian's build flags (hardening on) in its own build directory, installed
# under /usr in Debian's layout and packed by CPack.
package:
	@command -v dpkg-buildflags >/dev/null && command -v dpkg-shlibdeps >/dev/null || \
	  { echo "make package needs dpkg-buildflags and dpkg-shlibdeps: apt-get install dpkg-dev" >&2; exit 1; }
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all && \
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
	  -DLIFEEXP_TESTS=OFF -DLIFEEXP_BENCH=OFF -DLIFEEXP_PACKAGE=ON \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack

# All 2^32 patterns through formatNumber against the exact model, in its own
# Release build.
EXHAUSTIVE_BUILD ?= build-exhaustive
exhaustive:
	cmake -S . -B $(EXHAUSTIVE_BUILD) -DCMAKE_BUILD_TYPE=Release -DLIFEEXP_EXHAUSTIVE=ON $(CMAKE_FLAGS)
	cmake --build $(EXHAUSTIVE_BUILD) -j $(JOBS) --target format_exhaustive
	$(EXHAUSTIVE_BUILD)/tests/format_exhaustive

# The browser edition: the page's files in $(WEB)/ (index.html, lifeexp.js,
# xterm.js, xterm.css), built by Emscripten in $(WEB)/cmake. The page's
# terminal comes from npm, as package-lock.json pins it; its install scripts
# are not run. Debian's Emscripten finds its JavaScript modules through
# NODE_PATH when Node.js is not Debian's own.
WEB ?= build-web
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

node_modules/.package-lock.json: package.json package-lock.json
	npm ci --ignore-scripts --no-audit --no-fund

web: node_modules/.package-lock.json
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB)/cmake -DCMAKE_BUILD_TYPE=Release \
	  -DLIFEEXP_TESTS=OFF -DLIFEEXP_PAGE_DIR=$(abspath $(WEB)) $(CMAKE_FLAGS) >/dev/null
	$(EMSCRIPTEN_ENV) cmake --build $(WEB)/cmake -j $(JOBS) --target lifeexp_page page_files

clean:
	rm -rf $(BUILD) $(PACKAGE_BUILD)
