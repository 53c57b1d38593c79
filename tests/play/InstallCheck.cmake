# Installs the build into a scratch prefix, validates the desktop files, moves the prefix, and plays
# 120 frames headless from an unrelated working folder: the game must find its content by itself.
file(REMOVE_RECURSE ${WORK_DIR})
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out
    WORKING_DIRECTORY ${WORK_DIR}/elsewhere)
  if(result)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
set(id org.pourball.Pourball)
foreach(file bin/pourball bin/meshx share/pourball/Scenes/Game.json share/applications/${id}.desktop
             share/metainfo/${id}.metainfo.xml share/icons/hicolor/48x48/apps/pourball.png
             share/icons/hicolor/128x128/apps/pourball.png share/icons/hicolor/256x256/apps/pourball.png)
  if(NOT EXISTS ${WORK_DIR}/prefix/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
run(desktop-file-validate ${WORK_DIR}/prefix/share/applications/${id}.desktop)
if(out)
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
run(appstreamcli validate --no-net ${WORK_DIR}/prefix/share/metainfo/${id}.metainfo.xml)

file(RENAME ${WORK_DIR}/prefix ${WORK_DIR}/moved)
run(${CMAKE_COMMAND} -E env --unset=POURBALL_CONTENT
    ${WORK_DIR}/moved/bin/pourball --headless --frames 120 --data-dir ${WORK_DIR}/data)
if(NOT out MATCHES "ran 120 frames" OR NOT out MATCHES "content ${WORK_DIR}/moved/share/pourball")
  message(FATAL_ERROR "the moved game did not play from its own content:\n${out}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
