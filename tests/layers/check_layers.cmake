# Checks that the include roots keep the layers: each layer finds its own headers and those of the
# layers below it, and a header of a layer above it does not exist for it.
# Called with -DCXX=<compiler> -DROOTS=<build tree's include-roots folder> -DWORK=<scratch folder>.
set(layers engine vehicle game app)
file(MAKE_DIRECTORY ${WORK})

function(preprocess layer_index header out_ok)
  set(flags "")
  foreach(i RANGE ${layer_index})
    list(GET layers ${i} below)
    list(APPEND flags -I${ROOTS}/${below})
  endforeach()
  file(WRITE ${WORK}/probe.cpp "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} -std=c++20 -E ${flags} ${WORK}/probe.cpp
                  OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    set(${out_ok} TRUE PARENT_SCOPE)
  else()
    set(${out_ok} FALSE PARENT_SCOPE)
    if(NOT err MATCHES "No such file|file not found")  # GCC, clang
      message(FATAL_ERROR "preprocessing ${header} for ${layer} failed for another reason:\n${err}")
    endif()
  endif()
endfunction()

# One header of each layer that any code of that layer may include.
set(probe_engine engine/core/Time.h)
set(probe_vehicle vehicle/DriveInputs.h)
set(probe_game game/profile/ProfileStore.h)
set(probe_app app/Options.h)

foreach(user RANGE 3)
  list(GET layers ${user} user_layer)
  foreach(target RANGE 3)
    list(GET layers ${target} target_layer)
    preprocess(${user} ${probe_${target_layer}} ok)
    if(target LESS_EQUAL user AND NOT ok)
      message(FATAL_ERROR "${user_layer} cannot include ${probe_${target_layer}} of its own or a lower layer")
    endif()
    if(target GREATER user AND ok)
      message(FATAL_ERROR "${user_layer} can include ${probe_${target_layer}} of the higher layer ${target_layer}")
    endif()
  endforeach()
endforeach()
message(STATUS "every layer sees itself and the layers below, none sees a layer above")
