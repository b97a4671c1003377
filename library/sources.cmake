list(APPEND NKR_CORE_SOURCES
    library/MainWindow.cpp library/MainWindow.h
)
