find_package(Qt5 5.15 REQUIRED COMPONENTS
    Core Concurrent DBus Gui Multimedia Network PrintSupport SerialPort Svg Test Widgets Xml)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_library(FREEIMAGE_LIBRARY freeimage REQUIRED)
pkg_check_modules(Libnl REQUIRED IMPORTED_TARGET libnl-genl-3.0)
pkg_check_modules(Poppler REQUIRED IMPORTED_TARGET poppler-qt5)
pkg_check_modules(Ogre REQUIRED IMPORTED_TARGET OGRE)
