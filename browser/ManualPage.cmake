# cmake -DMANDOC=mandoc -DMAN=lifeexp.1 -DPAGE=index.html -DTO=lifeexp.1.html
#   -P ManualPage.cmake
# The manual page as HTML (mandoc -T html) for the page to link to, under
# the page's own content security policy, copied from index.html, so that
# the two cannot differ; with a link to the questionnaire.
execute_process(COMMAND ${MANDOC} -T html ${MAN} OUTPUT_VARIABLE html
                COMMAND_ERROR_IS_FATAL ANY)
file(READ ${PAGE} page)
string(FIND "${html}" "<meta charset=\"utf-8\"/>" charset)
if(charset EQUAL -1)
  message(FATAL_ERROR "mandoc's page has no <meta charset=\"utf-8\"/> to put the policy after")
endif()
string(REGEX MATCH "<meta http-equiv=\"Content-Security-Policy\"[^>]*>" policy "${page}")
if(NOT policy)
  message(FATAL_ERROR "${PAGE} has no Content-Security-Policy meta element")
endif()
string(REPLACE "<html>" "<html lang=\"en\">" html "${html}")
string(REPLACE "<meta charset=\"utf-8\"/>"
       "<meta charset=\"utf-8\"/>\n  ${policy}\n  <meta name=\"referrer\" content=\"no-referrer\">\n  <meta name=\"color-scheme\" content=\"light dark\">"
       html "${html}")
string(REPLACE "<body>" "<body>\n<p><a href=\"index.html\">The questionnaire</a></p>" html
       "${html}")
file(WRITE ${TO} "${html}")
