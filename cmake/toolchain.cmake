# How everything is compiled and linked.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)

# Designated initialisers leave fields out on purpose.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
# The same code goes into libraries and programs, so that one precompiled header serves all.
add_compile_options(-fPIC -fno-semantic-interposition -fvisibility-inlines-hidden)
add_link_options(-fuse-ld=mold)

find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
      CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

set(core_precompiled
    QByteArray QCoreApplication QDateTime QDir QFile QFileInfo QHash QList QMap QObject QPointer QRegularExpression
    QSet QString QStringList QVarLengthArray algorithm any array cmath deque functional map memory numeric optional
    ranges set span tuple unordered_map unordered_set utility variant vector)
set(widget_precompiled ${core_precompiled}
    QApplication QColor QFont QFontMetrics QIcon QImage QKeyEvent QMouseEvent QPainter QPixmap QTimer QWidget)
