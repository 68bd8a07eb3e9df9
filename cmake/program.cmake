# The DOS program, one library per folder, each linking only the layers it may use: the shared
# game state stands below the shot and the main program, and nothing links upwards.
kopflos_library(kopflos_state DIRS state LINKS kopflos_platform)
kopflos_library(kopflos_sound DIRS sound LINKS kopflos_platform)
kopflos_library(kopflos_screens DIRS screens LINKS kopflos_platform)
kopflos_library(kopflos_combat DIRS combat LINKS kopflos_state kopflos_sound kopflos_platform)
kopflos_library(kopflos_game DIRS game
  LINKS kopflos_combat kopflos_screens kopflos_sound kopflos_state kopflos_platform)
# The whole program, for the runners and the tests that drive it.
add_library(kopflos_program ALIAS kopflos_game)
