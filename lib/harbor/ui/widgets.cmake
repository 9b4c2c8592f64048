# The failure message box's face and the classic scroll bars, drawn by our
# own code so they look the same under any window manager.
target_sources(harbor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Bevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageBoxView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StopIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollBarGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollBarView.cpp
)
