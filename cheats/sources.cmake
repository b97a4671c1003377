list(APPEND NKR_UI_SOURCES
    cheats/Cheat_UI.cpp cheats/Cheat_UI.h
    cheats/CheatCommands.cpp cheats/CheatCommands.h
    cheats/CheatListModel.cpp cheats/CheatListModel.h
    cheats/CheatStateDelegate.cpp cheats/CheatStateDelegate.h
    cheats/CheatToolbar.cpp cheats/CheatToolbar.h
    cheats/CheatView.cpp cheats/CheatView.h
    cheats/CheatWindow.cpp cheats/CheatWindow.h
    cheats/PnachSave.cpp cheats/PnachSave.h
)
