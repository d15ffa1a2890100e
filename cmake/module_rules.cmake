# The modules of src/ in the order of use, and which of them each may use
# (docs/architecture.md, "may use"). tw_module() checks a module's DEPS
# against this table and check_includes.cmake checks every #include of src/.

set(TW_MODULES core engine platform fx lua labs win settings app)

set(TW_ALLOWED_core "")
set(TW_ALLOWED_engine core)
set(TW_ALLOWED_platform core)
set(TW_ALLOWED_fx core)
set(TW_ALLOWED_lua core)
set(TW_ALLOWED_labs core)
set(TW_ALLOWED_win core engine platform lua fx labs)
set(TW_ALLOWED_settings core platform win labs)
set(TW_ALLOWED_app core engine platform fx lua labs win settings)

# Folders of a module that may use more than the rest of it. The rest of the
# module may not include them; the module links what any of its folders uses.
set(TW_RULE_FOLDERS labs/win)
set(TW_ALLOWED_labs/win core platform)

# tw_module_may_link(MODULE OUT): the modules MODULE may link, the union of
# what its own code and each of its rule folders may use.
function(tw_module_may_link module out)
  set(allowed ${TW_ALLOWED_${module}})
  foreach(folder IN LISTS TW_RULE_FOLDERS)
    if(folder MATCHES "^${module}/")
      list(APPEND allowed ${TW_ALLOWED_${folder}})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set(${out} "${allowed}" PARENT_SCOPE)
endfunction()
