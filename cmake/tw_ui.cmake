# The settings window's page (ui/): Vite builds the page, one script and one
# style sheet into this build folder's ui-dist, which the program embeds.
# scripts/deps.sh installs the npm packages.
find_program(TW_NPM npm REQUIRED)
set(TW_UI_DIR "${PROJECT_SOURCE_DIR}/ui")
set(TW_UI_DIST "${PROJECT_BINARY_DIR}/ui-dist")
file(GLOB_RECURSE tw_ui_sources CONFIGURE_DEPENDS "${TW_UI_DIR}/src/*")
file(GLOB tw_ui_tables CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/core/config/i18n/tables/*.json")
add_custom_command(
  OUTPUT "${TW_UI_DIST}/index.html"
  COMMAND "${CMAKE_COMMAND}" -E env "TW_UI_OUT_DIR=${TW_UI_DIST}" "${TW_NPM}" run --silent build
  WORKING_DIRECTORY "${TW_UI_DIR}"
  DEPENDS ${tw_ui_sources} ${tw_ui_tables} "${TW_UI_DIR}/index.html" "${TW_UI_DIR}/vite.config.ts"
          "${TW_UI_DIR}/tsconfig.json" "${TW_UI_DIR}/package-lock.json"
  COMMENT "Building the settings page"
  VERBATIM)
add_custom_target(tw_ui_dist ALL DEPENDS "${TW_UI_DIST}/index.html")
