# Checks the macOS bundle's own files on any machine: the Info.plist that the build writes from
# Sources/Lumidor/macOS/Info.plist.in is a valid property list with the bundle identifier, version
# and executable the build gives it, and Lumidor.icns holds PNG icons of the sizes it declares.
# Run with: cmake -DSOURCE_DIR=<project> -DWORK_DIR=<scratch> -P CheckMacBundleFiles.cmake
include(${SOURCE_DIR}/Sources/Lumidor/macOS/BundleIdentifier.cmake)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(LUMIDOR_WINDOW_PROGRAM Lumidor)
set(PROJECT_VERSION 9.8.7)
set(LUMIDOR_BUILD_NUMBER 42)
set(CMAKE_OSX_DEPLOYMENT_TARGET 13.0)
lumidor_bundle_identifier("lumidor.app" LUMIDOR_BUNDLE_IDENTIFIER)
if(NOT LUMIDOR_BUNDLE_IDENTIFIER STREQUAL "app.lumidor.Lumidor")
    message(FATAL_ERROR "bundle identifier of lumidor.app: ${LUMIDOR_BUNDLE_IDENTIFIER}")
endif()
configure_file(${SOURCE_DIR}/Sources/Lumidor/macOS/Info.plist.in ${WORK_DIR}/Info.plist @ONLY)

execute_process(
    COMMAND ${Python3_EXECUTABLE} -c [=[
import plistlib, struct, sys
with open(sys.argv[1], "rb") as f:
    info = plistlib.load(f)
want = {"CFBundleIdentifier": "app.lumidor.Lumidor", "CFBundleExecutable": "Lumidor",
        "CFBundleShortVersionString": "9.8.7", "CFBundleVersion": "42", "LSMinimumSystemVersion": "13.0",
        "CFBundleIconFile": "Lumidor", "CFBundlePackageType": "APPL", "NSHighResolutionCapable": True}
for key, value in want.items():
    if info.get(key) != value:
        sys.exit(f"Info.plist: {key} is {info.get(key)!r}, expected {value!r}")
data = open(sys.argv[2], "rb").read()
if data[:4] != b"icns" or struct.unpack(">I", data[4:8])[0] != len(data):
    sys.exit("Lumidor.icns: bad header")
sizes = {"ic11": 32, "ic12": 64, "ic07": 128, "ic08": 256, "ic13": 256, "ic09": 512, "ic14": 512}
at, seen = 8, set()
while at < len(data):
    kind = data[at:at + 4].decode("ascii")
    length = struct.unpack(">I", data[at + 4:at + 8])[0]
    png = data[at + 8:at + length]
    if length < 8 or at + length > len(data) or png[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"Lumidor.icns: element {kind} is not a PNG")
    width, height = struct.unpack(">II", png[16:24])
    if kind not in sizes or (width, height) != (sizes[kind], sizes[kind]):
        sys.exit(f"Lumidor.icns: element {kind} is {width}x{height}")
    seen.add(kind)
    at += length
if not {"ic07", "ic08", "ic09"} <= seen:
    sys.exit(f"Lumidor.icns: missing sizes, has {sorted(seen)}")
]=] ${WORK_DIR}/Info.plist ${SOURCE_DIR}/Sources/Lumidor/macOS/Lumidor.icns
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "macOS bundle files are not right")
endif()
