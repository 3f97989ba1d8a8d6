# The two commands: `make run` and `make test`. Each installs what is missing,
# configures and builds first. The configurations are the presets of
# CMakePresets.json: release (build/), debug (build-asan/), tsan, fuzz.
JOBS    ?= $(shell nproc)
BUILD   ?= build
TESTDIR ?= build-asan
TSANDIR ?= build-tsan
WERROR  := $(if $(CI),ON,OFF)
PREFIX  ?= /usr/local
# The builds below print their own progress; not make's folder changes.
MAKEFLAGS += --no-print-directory

.PHONY: all deps deps-web configure build build-test run install deb test test-threads tsan bench fuzz soak web web-serve clean

all: build

deps:
	@tools/install-deps.sh

deps-web:
	@tools/install-deps.sh web

configure: deps
	@cmake --preset release -B $(BUILD) -DKORVANDA_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

build-test: deps-web
	@cmake --preset debug -B $(TESTDIR) -DKORVANDA_WERROR=$(WERROR) >/dev/null
	@cmake --build $(TESTDIR) -j $(JOBS)

# The five programs (no tests, benchmarks or fuzzers), then korvanda in the
# data folder (here the source tree holds no Drova.TXT): ~/.local/share/korvanda
# unless KORVANDA_DATA or XDG_DATA_HOME says otherwise, filled from files/ on
# first use.
PROGRAMS := korvanda korvanda-replay korvanda-import korvanda-check korvanda-export
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)
	@$(BUILD)/korvanda

# cmake --install honours DESTDIR from the environment.
install: configure
	@cmake --build $(BUILD) -j $(JOBS) --target korvanda_installable
	@cmake --install $(BUILD) --prefix $(PREFIX) >/dev/null
	@echo "installed in $(DESTDIR)$(PREFIX)"

# build/korvanda_VERSION_ARCH.deb, then lintian on it where it is installed
# (its warning about running as root is left out: the package is checked,
# not installed).
deb: configure
	@tools/install-deps.sh deb
	@cmake --build $(BUILD) -j $(JOBS) --target korvanda_installable
	@cd $(BUILD) && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log; exit 1; }
	@ls $(BUILD)/korvanda_*.deb
	@if command -v lintian >/dev/null; then \
	  lintian $(BUILD)/korvanda_*.deb >$(BUILD)/lintian.log 2>&1; rc=$$?; \
	  grep -v 'running with root privileges' $(BUILD)/lintian.log; \
	  [ $$rc -eq 0 ] && echo "lintian: no errors"; \
	else echo "lintian is not installed: not checked"; fi

# The threads check first, so the suite's own summary closes the output.
test: build-test
	@$(MAKE) --no-print-directory test-threads
	@cd $(TESTDIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The load is multi-threaded: make test runs the data tests again under
# ThreadSanitizer (the tsan build, only that test program), shared out over
# JOBS; make tsan runs the whole suite so.
test-threads: deps
	@cmake --preset tsan -B $(TSANDIR) -DKORVANDA_WERROR=$(WERROR) >/dev/null
	@cmake --build $(TSANDIR) -j $(JOBS) --target test_data >$(TSANDIR)/build.log 2>&1 || { cat $(TSANDIR)/build.log; exit 1; }
	@echo "data tests under ThreadSanitizer"; rm -f $(TSANDIR)/shard-*.log; \
	pids=; for i in $$(seq 0 $$(($(JOBS) - 1))); do \
	  TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tools/tsan.supp" GTEST_TOTAL_SHARDS=$(JOBS) GTEST_SHARD_INDEX=$$i \
	    $(TSANDIR)/test_data --gtest_brief=1 >$(TSANDIR)/shard-$$i.log 2>&1 & pids="$$pids $$!"; \
	done; fail=0; for p in $$pids; do wait $$p || fail=1; done; \
	if [ $$fail -ne 0 ]; then cat $(TSANDIR)/shard-*.log; exit 1; fi; \
	grep -h "PASSED" $(TSANDIR)/shard-*.log | awk '{n += $$4} END {print "  " n " tests passed"}'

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
	@tools/measure-ratio.sh $(BUILD) 20

# 100,000 random keys through one run of the release build's replay driver:
# peak memory against the keys taken so far (it must stay flat).
SOAK_KEYS ?= 100000
soak: configure
	@cmake --build $(BUILD) -j $(JOBS) --target korvanda-replay
	@MEMORY=1 tests/app/soak.sh $(abspath $(BUILD))/korvanda-replay $(abspath files) $(SOAK_KEYS) 7

# Long coverage-guided fuzz runs with clang's libFuzzer, every target in
# parallel (FUZZ_PARALLEL of them at once) from its corpus in the source
# tree; FUZZ_KEEP=1 replaces that corpus with the fewest inputs of it and of
# the run that reach every edge (FUZZ_SECONDS=0: minimise only).
FUZZDIR ?= build-fuzz
FUZZ_SECONDS ?= 300
FUZZ_PARALLEL ?= $(JOBS)
fuzz: deps
	@command -v clang++ >/dev/null || { echo "fuzz: clang++ is not installed"; exit 1; }
	@cmake --preset fuzz -B $(FUZZDIR) >/dev/null
	@cmake --build $(FUZZDIR) -j $(JOBS) --target fuzz_targets
	@KEEP=$(FUZZ_KEEP) tools/fuzz.sh $(FUZZDIR) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

# The web page, with Debian's emscripten: build/web/ holds index.html and the
# rest, ready to serve as it is (its objects in build/web/cmake). emcc runs
# node, which finds Debian's acorn only under /usr/share/nodejs.
WEBDIR  ?= $(BUILD)/web
WEBPORT ?= 8039
EMENV   := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
web: deps-web
	@mkdir -p $(WEBDIR)/cmake
	@$(EMENV) emcmake cmake -S . -B $(WEBDIR)/cmake -DCMAKE_BUILD_TYPE=Release -DKORVANDA_WERROR=$(WERROR) \
	  -DKORVANDA_WEB_DIR=$(abspath $(WEBDIR)) >$(WEBDIR)/cmake/configure.log 2>&1; rc=$$?; \
	  grep -v -e '^configure: ' -e '^-- ' $(WEBDIR)/cmake/configure.log >&2; exit $$rc
	@$(EMENV) cmake --build $(WEBDIR)/cmake -j $(JOBS)

web-serve: web
	@echo "Korvanda: http://127.0.0.1:$(WEBPORT)/ (Ctrl-C stops)"
	@python3 -m http.server $(WEBPORT) --bind 127.0.0.1 --directory $(WEBDIR)

clean:
	rm -rf $(BUILD) $(TESTDIR) $(TSANDIR) $(FUZZDIR) $(WEBDIR)
