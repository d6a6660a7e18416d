# make demo   runs trovak on the bundled sample scene (a window where a display
#             exists, else headless with the frames written to out/)
# make test   builds and runs every test, then the same suite under
#             AddressSanitizer and UndefinedBehaviorSanitizer, then under
#             ThreadSanitizer (all but the window tests), then the web page
# make bench  the automatic-run benchmark table (native, and in the browser)
# make web    the WebAssembly page into $(BUILD)/web; make web-serve serves it
# make install  installs into PREFIX (default /usr/local; DESTDIR honoured)
# make package  the Debian package, $(BUILD)/package/trovak_VERSION_ARCH.deb
# make fuzz   builds the fuzz targets with clang (optimised, ASan + UBSan) and
#             runs each for FUZZ_SECONDS

BUILD      ?= build
SAN_BUILD  ?= build-sanitize
TSAN_BUILD ?= build-thread
FUZZ_BUILD ?= build-fuzz
WEB_BUILD  ?= build-web
WEB_PORT   ?= 8000
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
PREFIX     ?= /usr/local

.PHONY: all build install package demo test test-plain test-sanitize test-thread test-web bench fuzz web web-serve deps clean

# emscripten's own tools run on Debian's node with Debian's JavaScript modules.
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs

all: build

deps:
	@scripts/install-deps --check || scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Installed straight into PREFIX, the file type and the desktop entry are
# made known at once (a package leaves that to dpkg's triggers).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@if [ -z "$(DESTDIR)" ]; then \
	  if command -v update-mime-database >/dev/null; then update-mime-database "$(PREFIX)/share/mime"; fi; \
	  if command -v update-desktop-database >/dev/null; then update-desktop-database -q "$(PREFIX)/share/applications"; fi; \
	fi

package: build
	@packaging/make-deb $(BUILD) $(BUILD)/package

demo: build
	@scripts/demo $(BUILD)

test: test-plain test-sanitize test-thread test-web

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTROVAK_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j$(JOBS)

# The drawing threads race with nothing: the suite under ThreadSanitizer. The
# window tests run SDL's own threads and stay out.
test-thread: deps
	@cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROVAK_THREAD_SANITIZE=ON >/dev/null
	@cmake --build $(TSAN_BUILD) -j$(JOBS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --output-on-failure -j$(JOBS) -E xvfb

# The page in headless Chromium against the native program.
test-web: build web
	cd tests/web && TROVAK_BUILD=$(abspath $(BUILD)) TROVAK_WEB=$(abspath $(BUILD))/web \
	  node --test page.test.mjs

# The viewer and the web host only, built by emscripten into one folder.
web: deps
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DTROVAK_WEB_OUTPUT=$(abspath $(BUILD))/web >/dev/null
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j$(JOBS)

web-serve: web
	@node tests/web/serve.mjs $(BUILD)/web $(WEB_PORT)

bench: build web
	@bench/run $(BUILD)

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTROVAK_FUZZ=ON -DTROVAK_SANITIZE=ON -DTROVAK_WINDOW=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_asc fuzz_tga fuzz_program fuzz_host fuzz_convert
	@fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) out
