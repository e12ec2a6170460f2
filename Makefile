# Front door for a fresh machine: `make demo` and `make check`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all build demo check sanitize-check install clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	@rm -f $(BUILD)/NEW.BAS
	cp examples/DEMO.BAS $(BUILD)/DEMO.BAS && cd $(BUILD) && ./tolvane DEMO.BAS NEW.BAS; echo "exit status $$?"
	@echo "---- the new file ($(BUILD)/NEW.BAS) ----"
	@cat $(BUILD)/NEW.BAS

check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize-check:
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON >/dev/null
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize
