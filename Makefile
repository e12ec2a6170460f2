# Front door for a fresh machine: `make demo` and `make check`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# WERROR=ON makes every warning an error (CI sets it; a user's newer compiler may warn more).
WERROR ?= OFF
MAKEFLAGS += --no-print-directory
# Configures tree $(1) with the further CMake options $(2).
configure = cmake -S . -B $(1) -DTOLVANE_WERROR=$(WERROR) $(2) >/dev/null
# Configures, builds and tests tree $(1), a build of its own made with the CMake options $(2).
define check_tree
	$(call configure,$(1),$(2))
	cmake --build $(1) -j $(JOBS)
	cd $(1) && ctest --output-on-failure -j $(JOBS)
endef

.PHONY: all build program demo check shuffle-check format-check sanitize-check portable-check fuzz install clean bench

all: build

build:
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, without the tests, so that a fresh machine shows the demo quickly.
program:
	$(call configure,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	cmake --build $(BUILD) -j $(JOBS) --target tolvane

demo: program
	@rm -f $(BUILD)/NEW.BAS
	cp examples/DEMO.BAS $(BUILD)/DEMO.BAS && cd $(BUILD) && ./tolvane DEMO.BAS NEW.BAS; echo "exit status $$?"
	@echo "---- the new file ($(BUILD)/NEW.BAS) ----"
	@cat $(BUILD)/NEW.BAS

check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	tests/install/check_install.sh $(BUILD)
	@if command -v clang-format >/dev/null; then $(MAKE) format-check; \
	  else echo "clang-format missing: the formatting was not checked"; fi

# Every test binary once as a whole, its tests shuffled (SEED=n repeats an order): a test that
# leaves state behind in its process for another one fails here, not only in an unlucky order.
shuffle-check: build
	tests/order/run_shuffled.sh $(BUILD)

# The tree is formatted as .clang-format says.
format-check:
	git ls-files -z 'src/*.cc' 'src/*.h' 'tests/*.cc' 'tests/*.h' 'fuzz/*.cc' 'fuzz/*.h' | \
	  xargs -0 clang-format --dry-run -Werror

sanitize-check:
	$(call check_tree,$(BUILD)-sanitize,-DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON)

# The whole suite with the block searches built without SSE2, as a machine without it runs them.
portable-check:
	$(call check_tree,$(BUILD)-portable,-DCMAKE_BUILD_TYPE=Debug -DTOLVANE_PORTABLE_SCAN=ON)

# Runs the libFuzzer target for FUZZ_SECONDS; any finding stops it with a non-zero status and is
# kept in $(BUILD)-fuzz/findings/ (copy it to fuzz/regressions/ once the fault is fixed).
FUZZ_SECONDS ?= 60
FUZZ_CXX ?= clang++
fuzz:
	$(call configure,$(BUILD)-fuzz,-DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTOLVANE_FUZZ=ON -DTOLVANE_TESTS=OFF)
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target tolvane_fuzz
	mkdir -p $(BUILD)-fuzz/corpus $(BUILD)-fuzz/findings
	$(BUILD)-fuzz/fuzz/tolvane_fuzz -dict=fuzz/tolvane.dict -max_total_time=$(FUZZ_SECONDS) \
	  -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	  -artifact_prefix=$(BUILD)-fuzz/findings/ $(BUILD)-fuzz/corpus fuzz/seeds examples fuzz/regressions

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

bench:
	bench/run.sh $(BUILD)-bench

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-portable $(BUILD)-bench $(BUILD)-fuzz
