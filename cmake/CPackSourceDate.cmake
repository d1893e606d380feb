# CPack's project configuration file: the date that the packages' files carry, decided when CPack
# runs by cmake/SourceDate.cmake's rule and exported as SOURCE_DATE_EPOCH, which CPack's Debian
# generator writes as every member's time and the Windows zip's staging (set_source_date.cmake)
# reads. So a packager's plain `cpack`, with nothing exported, dates the packages by the commit.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDate.cmake)
busdesk_source_date(date ${CPACK_BUSDESK_SOURCE_DIR})
set(ENV{SOURCE_DATE_EPOCH} ${date})
