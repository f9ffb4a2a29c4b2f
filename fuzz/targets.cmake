# The fuzz targets: each is fuzz/<name>.cpp with its seed corpus in fuzz/corpus/<name>/, linked
# against the smallest library that holds its parser. Used by fuzz/CMakeLists.txt (libFuzzer) and tests/fuzz (the corpus replay).
set(PEBBLIX_FUZZ_TARGETS
  level_line locale_file int_list block_stats saved_game pair_list settings_json theme_json command_line
  merged_saved_game block_saved_game)
set(PEBBLIX_FUZZ_LIBS_level_line pebblix_watersort_core)
set(PEBBLIX_FUZZ_LIBS_locale_file pebblix_services)
set(PEBBLIX_FUZZ_LIBS_int_list pebblix_base)
set(PEBBLIX_FUZZ_LIBS_block_stats pebblix_g2048_store)
set(PEBBLIX_FUZZ_LIBS_saved_game pebblix_g2048_store)
set(PEBBLIX_FUZZ_LIBS_pair_list pebblix_watersort_store)
set(PEBBLIX_FUZZ_LIBS_settings_json pebblix_app_core)
set(PEBBLIX_FUZZ_LIBS_theme_json pebblix_ui)
set(PEBBLIX_FUZZ_LIBS_command_line pebblix_engine)
set(PEBBLIX_FUZZ_LIBS_merged_saved_game pebblix_merge7_store)
set(PEBBLIX_FUZZ_LIBS_block_saved_game pebblix_block_store)
