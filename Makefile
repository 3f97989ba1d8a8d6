# The two commands: `make run` and `make test`. Each installs what is missing,
# configures and builds first. The configurations are the presets of
# CMakePresets.json: release (build/), debug (build-asan/), tsan, fuzz.
JOBS    ?= $(shell nproc)
BUILD   ?= build
TESTDIR ?= build-asan
TSANDIR ?= build-tsan
WERROR  := $(if $(CI),ON,OFF)

.PHONY: all deps build build-test run test tsan bench fuzz clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake --preset release -B $(BUILD) -DKORVANDA_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-test: deps
	@cmake --preset debug -B $(TESTDIR) -DKORVANDA_WERROR=$(WERROR) >/dev/null
	@cmake --build $(TESTDIR) -j $(JOBS)

# The program runs in a working copy of the shipped files under build/.
run: build
	@mkdir -p $(BUILD)/run
	@cp -u files/* $(BUILD)/run/
	@cd $(BUILD)/run && ../korvanda

test: build-test
	@cd $(TESTDIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The whole suite under ThreadSanitizer (the data load runs on threads).
tsan: deps
	@cmake --preset tsan -B $(TSANDIR) -DKORVANDA_WERROR=$(WERROR) >/dev/null
	@cmake --build $(TSANDIR) -j $(JOBS)
	@cd $(TSANDIR) && TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tools/tsan.supp" \
	  ctest --output-on-failure -j $(JOBS)

# Every benchmark; the first that fails fails the target.
bench: build
	@cd $(BUILD) && ctest -L bench --no-tests=ignore --output-on-failure
	@for b in $(BUILD)/bench_*; do [ -x "$$b" ] || continue; echo "== $${b##*/}"; "$$b" || exit 1; done

# Long fuzz runs with clang's libFuzzer, each from its corpus under $(FUZZDIR)/corpus.
FUZZDIR ?= build-fuzz
FUZZ_SECONDS ?= 300
fuzz: deps
	@command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed"; exit 0; }; \
	cmake --preset fuzz -B $(FUZZDIR) >/dev/null && cmake --build $(FUZZDIR) -j $(JOBS) && \
	for f in $(FUZZDIR)/fuzz_*; do [ -x "$$f" ] || continue; c=$(FUZZDIR)/corpus/$${f##*/fuzz_}; mkdir -p $$c; \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) $$c; done

clean:
	rm -rf $(BUILD) $(TESTDIR) $(TSANDIR)
