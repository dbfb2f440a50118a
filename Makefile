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

# Plays in a window when a display exists; otherwise the autoplay bot plays five days headless on
# a save of its own under build/ (never the player's) and writes its balance report to
# build/report. Builds only the game.
AUTOPLAY_DATA := build/autoplay-save
run: setup
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target counterweight
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/counterweight $(ARGS); \
	else echo "no display: the bot plays five days headless on the save in $(AUTOPLAY_DATA)"; \
	$(BUILD)/counterweight --headless --autoplay 5 --data-dir $(AUTOPLAY_DATA) --report build/report $(ARGS) && \
	echo "headless autoplay done: build/report/days.csv, build/report/balance.png"; fi

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: setup
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	@./bench/run.sh build/bench

# Runs every libFuzzer target at once for FUZZ_SECONDS (default 60); a crash in one does not stop
# the others (scripts/fuzz.sh lists the failures). Not part of `make test`.
FUZZ_SECONDS ?= 60
fuzz:
	@./scripts/setup.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@./scripts/fuzz.sh $(FUZZ_SECONDS)

validate: build
	@$(BUILD)/counterweight validate

clean:
	rm -rf build

# Kills a headless autoplay run 30 times at random moments and checks the store after each kill.
.PHONY: crash-safety soak
crash-safety: build
	@./scripts/crash_safety.sh $(BUILD)/counterweight

# 200 days of headless autoplay: memory growth and the slowest day-scene frame.
soak: build
	@./scripts/soak.sh $(BUILD)/counterweight
