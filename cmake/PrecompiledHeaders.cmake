# Parsing the standard library and Qt takes longer than compiling most of our files, so each tier is parsed once.
set(empty ${PROJECT_BINARY_DIR}/empty.cpp)
file(CONFIGURE OUTPUT ${empty} CONTENT "// A target needs a source file.\n")

function(halvern_tier tier)
    cmake_parse_arguments(ARG "" "" "HEADERS;LINK" ${ARGN})
    add_library(tier_${tier} INTERFACE)
    target_link_libraries(tier_${tier} INTERFACE ${ARG_LINK})
    add_library(pch_${tier} OBJECT ${empty})
    target_link_libraries(pch_${tier} PRIVATE tier_${tier})
    target_precompile_headers(pch_${tier} PRIVATE ${ARG_HEADERS})
    add_library(pch_${tier}_test OBJECT ${empty})
    target_link_libraries(pch_${tier}_test PRIVATE tier_${tier} GTest::gtest)
    target_precompile_headers(pch_${tier}_test PRIVATE ${ARG_HEADERS} <gtest/gtest.h>)
endfunction()

set(standard <algorithm> <array> <cmath> <filesystem> <functional> <map> <memory> <mutex> <optional> <set> <span>
    <sstream> <string> <thread> <unordered_map> <unordered_set> <variant> <vector>)
halvern_tier(plain HEADERS ${standard} LINK Threads::Threads)
if(HALVERN_DESKTOP)
    set(qt <QCoreApplication> <QDateTime> <QDir> <QImage> <QObject> <QPainter> <QPainterPath> <QVariant>)
    halvern_tier(qt HEADERS ${standard} ${qt} LINK Qt5::Gui Threads::Threads)
    if(HALVERN_WIDGETS)
        halvern_tier(widgets HEADERS ${standard} ${qt} <QAction> <QApplication> <QBoxLayout> <QComboBox> <QDialog>
            <QGraphicsView> <QLabel> <QLineEdit> <QMenu> <QMessageBox> <QPushButton> <QTreeWidget> <QtEvents>
            LINK Qt5::Widgets Threads::Threads)
    endif()
endif()
