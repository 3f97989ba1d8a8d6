# The two commands: `make run` and `make test`. Each installs what is missing,
# configures and builds first.
JOBS    ?= $(shell nproc)
BUILD   ?= build
TESTDIR ?= build-asan
WERROR  := $(if $(CI),ON,OFF)
PREFIX  ?= /usr/local
# The builds below print their own progress; not make's folder changes.
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build build-test run install deb test bench fuzz clean

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANDA_WERROR=$(WERROR) -DKORVANDA_BENCH=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

build-test: deps
	@cmake -S . -B $(TESTDIR) -DCMAKE_BUILD_TYPE=Debug -DKORVANDA_SANITIZE=ON -DKORVANDA_WERROR=$(WERROR) >/dev/null
	@cmake --build $(TESTDIR) -j $(JOBS)

# Only the programs, then korvanda in the data folder (here the source
# tree holds no Drova.TXT): ~/.local/share/korvanda unless KORVANDA_DATA or
# XDG_DATA_HOME says otherwise, filled from files/ on first use.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target korvanda korvanda-replay
	@$(BUILD)/korvanda

# cmake --install honours DESTDIR from the environment.
install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target korvanda_installable
	@cmake --install $(BUILD) --prefix $(PREFIX)

# build/korvanda_VERSION_ARCH.deb, then lintian on it where it is installed.
deb: configure
	@tools/install-deps.sh deb
	@cmake --build $(BUILD) -j $(JOBS) --target korvanda_installable
	@cd $(BUILD) && cpack -G DEB >/dev/null
	@ls $(BUILD)/korvanda_*.deb
	@if command -v lintian >/dev/null; then lintian $(BUILD)/korvanda_*.deb && echo "lintian: no errors"; \
	  else echo "lintian is not installed: not checked"; fi

test: build-test
	@cd $(TESTDIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: build
	@cd $(BUILD) && ctest -L bench --output-on-failure || true
	@for b in $(BUILD)/bench_*; do [ -x "$$b" ] && "$$b"; done; true

# Long fuzz runs with clang's libFuzzer, each from its corpus under $(FUZZDIR)/corpus.
FUZZDIR ?= build-fuzz
FUZZ_SECONDS ?= 300
fuzz: deps
	@command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed"; exit 0; }; \
	cmake -S . -B $(FUZZDIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DKORVANDA_SANITIZE=ON -DKORVANDA_FUZZ=ON >/dev/null && cmake --build $(FUZZDIR) -j $(JOBS) && \
	for f in $(FUZZDIR)/fuzz_*; do [ -x "$$f" ] || continue; c=$(FUZZDIR)/corpus/$${f##*/fuzz_}; mkdir -p $$c; \
	  "$$f" -max_total_time=$(FUZZ_SECONDS) $$c; done

clean:
	rm -rf $(BUILD) $(TESTDIR)
