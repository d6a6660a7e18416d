# make demo   runs trovak on the bundled sample scene (a window where a display
#             exists, else headless with the frames written to out/)
# make test   builds and runs every test, then the same suite under
#             AddressSanitizer and UndefinedBehaviorSanitizer
# make bench  the automatic-run benchmark table
# make fuzz   builds the fuzz targets with clang (optimised, ASan + UBSan) and
#             runs each for FUZZ_SECONDS

BUILD      ?= build
SAN_BUILD  ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)

.PHONY: all build demo test test-plain test-sanitize bench fuzz deps clean

all: build

deps:
	@scripts/install-deps --check || scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

demo: build
	@scripts/demo $(BUILD)

test: test-plain test-sanitize

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-sanitize: deps
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTROVAK_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j$(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS)

bench: build
	@bench/run $(BUILD)

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTROVAK_FUZZ=ON -DTROVAK_SANITIZE=ON -DTROVAK_WINDOW=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_asc fuzz_tga fuzz_program fuzz_host
	@fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) out
