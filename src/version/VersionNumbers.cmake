# The one home of the build's version numbers: the game's version and the extra versions (the
# level format that saved levels are stamped with).
set(ZURI_GAME_VERSION 1.0.0)
set(ZURI_LEVEL_FORMAT_NAME "Vesk LD")
set(ZURI_LEVEL_FORMAT_VERSION 1.0.0)
