# The operator's guide: docs/guide/guide.md, in Russian, made by pandoc into one HTML page,
# guide.html, with its pictures inside it as data, so that it is one file wherever it ships.
# pandoc runs in docs/guide/ and finds the pictures by their paths from there; the page names
# neither the build's folder nor its time nor pandoc's version, so it is the same bytes wherever
# it is made. Its text is the program's own where it quotes it, so pandoc makes no quote or dash
# "smart" (an apostrophe would become ’), and its contents reach every message's heading.
find_program(BUSDESK_PANDOC pandoc REQUIRED)

set(BUSDESK_GUIDE_DIR ${PROJECT_SOURCE_DIR}/docs/guide)
set(BUSDESK_GUIDE_SOURCE ${BUSDESK_GUIDE_DIR}/guide.md)
set(BUSDESK_GUIDE_HTML ${PROJECT_BINARY_DIR}/guide/guide.html)
file(GLOB guide_pictures CONFIGURE_DEPENDS
    ${BUSDESK_GUIDE_DIR}/*.png ${PROJECT_SOURCE_DIR}/docs/*.png)

add_custom_command(OUTPUT ${BUSDESK_GUIDE_HTML}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/guide
    COMMAND ${BUSDESK_PANDOC} --from=markdown-smart --to=html5 --standalone --self-contained
        --toc --toc-depth=3
        --output=${BUSDESK_GUIDE_HTML} guide.md
    DEPENDS ${BUSDESK_GUIDE_SOURCE} ${guide_pictures}
    WORKING_DIRECTORY ${BUSDESK_GUIDE_DIR}
    COMMENT "Making the operator's guide, guide.html"
    VERBATIM)
add_custom_target(busdesk_guide ALL DEPENDS ${BUSDESK_GUIDE_HTML})
