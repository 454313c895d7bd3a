# make run: install what is missing, build, start Numora.
# make test: install what is missing, build, run every test.
# make windows: the Windows program, build-windows/Numora.exe.
# make test-windows: the Windows tests, under Wine.
BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= 2

WINDOWS_BUILD ?= build-windows
PREFIX ?= $(HOME)/.local

.PHONY: all deps configure build run test bench verify clean windows test-windows package \
	package-windows install package-test pictures

all: build

deps:
	@tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@tools/run-numora.sh $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j$(JOBS) $(CTEST_ARGS)

# Start-up, memory, key-to-repaint and conversion speed against the floor
# FLTK allows; writes $(BUILD)/bench.txt.
bench: build
	@NUMORA_WINDOWS_BUILD=$(WINDOWS_BUILD) tools/bench.sh $(BUILD)

# Reads back every 32-bit value in every layout; takes a while.
verify: build
	@tools/verify.sh $(BUILD)

windows:
	@tools/install-deps.sh --windows
	@cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DNUMORA_BACKEND=win32 -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j$(JOBS)

# The in-process tests run under Wine; the end-to-end tests are Linux
# programs that drive the Windows program from outside.
test-windows: windows
	@cd $(WINDOWS_BUILD) && ctest --output-on-failure -j$(JOBS) $(CTEST_ARGS)
	@cmake -S . -B $(WINDOWS_BUILD)-e2e -DCMAKE_BUILD_TYPE=Release \
	  -DNUMORA_WINDOWS_EXE=$(abspath $(WINDOWS_BUILD))/Numora.exe $(CMAKE_ARGS) >/dev/null
	@cmake --build $(WINDOWS_BUILD)-e2e --target numora_e2e_wine_tests -j$(JOBS)
	@cd $(WINDOWS_BUILD)-e2e && ctest --output-on-failure -j$(JOBS) -R '^Wine\.'


# The Debian package (dpkg-buildpackage from debian/) and the Linux archive,
# in build-package/.
package: deps
	@tools/install-deps.sh --package
	@JOBS=$(JOBS) tools/package.sh build-package

# The Windows archive, in build-package/.
package-windows:
	@tools/install-deps.sh --windows
	@JOBS=$(JOBS) NUMORA_WINDOWS_BUILD=$(WINDOWS_BUILD) tools/package.sh --windows build-package

# The program folder, the menu entry and the icons, under PREFIX.
install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# Unpacks the Linux archive, starts it from its desktop entry, writes a copy;
# checks the Debian package, installs it with apt, starts it, removes it.
package-test: package
	@tests/package/package-test.sh build-package

# The README's pictures, docs/pictures/, from the UI tests' screenshots on
# both systems.
pictures: build windows
	@tools/pictures.sh $(BUILD) $(WINDOWS_BUILD)

clean:
	rm -rf $(BUILD) $(WINDOWS_BUILD) $(WINDOWS_BUILD)-e2e build-package
