# The article extraction library: npm's @mozilla/readability at the version and
# integrity hash of third_party/readability/package-lock.json, installed there by
# scripts/setup.sh. The build embeds its script and the install ships its licence.
set(LEXIVANE_READABILITY_DIR
    ${PROJECT_SOURCE_DIR}/third_party/readability/node_modules/@mozilla/readability)
if(NOT EXISTS ${LEXIVANE_READABILITY_DIR}/Readability.js
   OR NOT EXISTS ${LEXIVANE_READABILITY_DIR}/LICENSE.md)
    message(FATAL_ERROR
        "The article extraction library is missing: ${LEXIVANE_READABILITY_DIR}/Readability.js. "
        "Run scripts/setup.sh, which installs it (npm ci in third_party/readability).")
endif()
# A changed install configures again, so the embedded copy follows it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/third_party/readability/package-lock.json)
