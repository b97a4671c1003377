list(APPEND NKR_UI_SOURCES
    library/GameListDelegate.cpp library/GameListDelegate.h
    library/GameListModel.cpp library/GameListModel.h
    library/DatabaseMergeRun.cpp library/DatabaseMergeRun.h
    library/GameCommands.cpp library/GameCommands.h
    library/GameDelete.cpp library/GameDelete.h
    library/GameExport.cpp library/GameExport.h
    library/GameUpload.cpp library/GameUpload.h
    library/GameView.cpp library/GameView.h
    library/Game_UI.cpp library/Game_UI.h
    library/ImportRun.cpp library/ImportRun.h
    library/MainWindow.cpp library/MainWindow.h
    library/MenuBar.cpp library/MenuBar.h
    library/SharedShortcut.cpp library/SharedShortcut.h
    library/StatusBar.cpp library/StatusBar.h
    library/ToolBar.cpp library/ToolBar.h
    library/WriteAll.cpp library/WriteAll.h
)
