# Two commands do all the set-up: `make run` and `make test`.
PRESET ?= release
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

.PHONY: setup build run test bench fuzz validate clean

setup:
	@./scripts/setup.sh

build: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Plays in a window when a display exists; otherwise runs headless (ten seconds of frames, with a
# screenshot of the last one) until the autoplay bot lands.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/counterweight $(ARGS); \
	else $(BUILD)/counterweight --headless --frames 600 --screenshot build/last-frame.png $(ARGS) && \
	echo "headless run done: build/last-frame.png"; fi

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: setup
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	@./bench/run.sh build/bench

validate: build
	@$(BUILD)/counterweight validate

clean:
	rm -rf build
