# The two commands: `make run` and `make test`. Each installs what is missing,
# configures and builds first.
JOBS    ?= $(shell nproc)
BUILD   ?= build
TESTDIR ?= build-asan
WERROR  := $(if $(CI),ON,OFF)

.PHONY: all deps deps-web build build-test run test bench fuzz web web-serve clean

all: build

deps:
	@tools/install-deps.sh

deps-web:
	@tools/install-deps.sh web

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVANDA_WERROR=$(WERROR) -DKORVANDA_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-test: deps-web
	@cmake -S . -B $(TESTDIR) -DCMAKE_BUILD_TYPE=Debug -DKORVANDA_SANITIZE=ON -DKORVANDA_WERROR=$(WERROR) >/dev/null
	@cmake --build $(TESTDIR) -j $(JOBS)

# The program runs in a working copy of the shipped files under build/.
run: build
	@mkdir -p $(BUILD)/run
	@cp -u files/* $(BUILD)/run/
	@cd $(BUILD)/run && ../korvanda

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

# The web page, with Debian's emscripten: build-web/ holds index.html and the
# rest, ready to serve as it is (its objects in build-web/cmake). emcc runs
# node, which finds Debian's acorn only under /usr/share/nodejs.
WEBDIR  ?= build-web
WEBPORT ?= 8039
EMENV   := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
web: deps-web
	@$(EMENV) emcmake cmake -S . -B $(WEBDIR)/cmake -DCMAKE_BUILD_TYPE=Release -DKORVANDA_WERROR=$(WERROR) \
	  -DKORVANDA_WEB_DIR=$(CURDIR)/$(WEBDIR) >/dev/null
	@$(EMENV) cmake --build $(WEBDIR)/cmake -j $(JOBS)

web-serve: web
	@echo "Korvanda: http://127.0.0.1:$(WEBPORT)/ (Ctrl-C stops)"
	@python3 -m http.server $(WEBPORT) --bind 127.0.0.1 --directory $(WEBDIR)

clean:
	rm -rf $(BUILD) $(TESTDIR) $(WEBDIR)
