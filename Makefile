# Shorthands for the README's commands.
.PHONY: run test bench clean

run:
	scripts/run.sh

test:
	scripts/test.sh

bench:
	scripts/bench.sh

clean:
	rm -rf build build-*
