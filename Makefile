# Top-level commands. `make play` and `make test` first install whatever Debian
# packages are missing, so a fresh Debian 12 with make and git is enough.

BUILD      ?= build
TEST_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
DATA_DIR   ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/planets
PORT       ?= 25500
FUZZ_SECONDS ?= 60

DEPS := g++ make cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev \
        libcurl4-openssl-dev libssl-dev libsodium-dev libargon2-dev libsqlite3-dev sqlite3 libasio-dev libgtest-dev libgmock-dev \
        libbenchmark-dev clang libclang-rt-14-dev fonts-dejavu-core redis-server

.PHONY: deps build play test fuzz bench clean

deps:
	@missing=$$(for p in $(DEPS); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed$$' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing missing packages:" $$missing; \
	    if [ "$$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi; \
	    $$SUDO apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLANETS_TESTS=OFF -DPLANETS_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) --target planets planets-server

play: build
	@scripts/play.sh "$(BUILD)" "$(DATA_DIR)" "$(PORT)"

test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPLANETS_SANITIZE=ON -DPLANETS_BENCH=OFF
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	    ctest --output-on-failure -j $(JOBS) --timeout 600
	@# The server's threads: its socket tests again under ThreadSanitizer (a race ends the server;
	@# without address randomisation, which some kernels give more room than the sanitizer takes).
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLANETS_SANITIZE_THREADS=ON -DPLANETS_BENCH=OFF
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target planets-server test_server_socket test_server_hostile test_server_relay
	cd $(TSAN_BUILD) && export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 && \
	    setarch -R bin/test_server_socket && setarch -R bin/test_server_relay && \
	    setarch -R bin/test_server_hostile --gtest_filter='IoLoops.*:HostileResources.*:HostileRules.*'

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLANETS_FUZZ=ON -DPLANETS_TESTS=OFF -DPLANETS_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/fuzz.sh "$(FUZZ_BUILD)" "$(FUZZ_SECONDS)"

bench: deps
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DPLANETS_TESTS=OFF -DPLANETS_BENCH=ON
	cmake --build $(BUILD)-bench -j $(JOBS)
	@scripts/bench.sh "$(BUILD)-bench"

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(BUILD)-bench
