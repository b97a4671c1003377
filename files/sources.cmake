list(APPEND NKR_DATA_SOURCES
    files/CodeLines.cpp files/CodeLines.h
    files/AtomicFile.cpp files/AtomicFile.h
    files/BoundedFile.cpp files/BoundedFile.h
    files/CrcFileName.cpp files/CrcFileName.h
    files/PnachWriter.cpp files/PnachWriter.h
    files/PnachFolder.cpp files/PnachFolder.h
    files/NkrFile.cpp files/NkrFile.h
    files/ImportBatch.cpp files/ImportBatch.h
    files/NkrImport.cpp files/NkrImport.h
    files/PatchStatement.cpp files/PatchStatement.h
    files/CodeCheck.cpp files/CodeCheck.h
    files/PnachReader.cpp files/PnachReader.h
    files/PnachImport.cpp files/PnachImport.h
    files/GameSettings.cpp files/GameSettings.h
    files/CheatsFolderTakeOver.cpp files/CheatsFolderTakeOver.h
    files/CheatsFolderCheck.cpp files/CheatsFolderCheck.h
)
