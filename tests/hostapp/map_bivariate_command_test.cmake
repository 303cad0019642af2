# tintora-host map with two variables: cmake -DHOST=... -DDATA=... -DWORK=... -P map_bivariate_command_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_run code)
  execute_process(COMMAND ${HOST} map ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL code)
    message(FATAL_ERROR "tintora-host map ${ARGN}: exit ${rc}, expected ${code}\n${out}${err}")
  endif()
  set(last "${out}${err}" PARENT_SCOPE)
endfunction()

# The fixture by rate and count, equal thirds of each: no Tintora is started, and the legend's table
# holds the nine cells and the two objects without both values.
expect_run(0 --layer ${DATA}/shapes.geojson --key name --value rate --value2 count --method equal --bivariate 3
           --title T --png ${WORK}/map.png --svg ${WORK}/map.svg --legend ${WORK}/legend.csv --legend ${WORK}/legend.svg)
file(READ ${WORK}/legend.csv csv)
set(expected "cell,x,y,x lower,x upper,y lower,y upper,count,share,colour
1,1,1,1.5,2.3333333,3,4.6666665,1,0.2,#e8e8e8
2,2,1,2.3333333,3.1666667,3,4.6666665,1,0.2,#a9d9d8
3,3,1,3.1666667,4,3,4.6666665,0,0,#5ac8c8
4,1,2,1.5,2.3333333,4.6666665,6.3333335,0,0,#d5a7ca
5,2,2,2.3333333,3.1666667,4.6666665,6.3333335,1,0.2,#9898bc
6,3,2,3.1666667,4,4.6666665,6.3333335,0,0,#5187ae
7,1,3,1.5,2.3333333,6.3333335,8,0,0,#be64ac
8,2,3,2.3333333,3.1666667,6.3333335,8,1,0.2,#8257a0
9,3,3,3.1666667,4,6.3333335,8,1,0.2,#3b4994
no value,,,,,,,2,,
")
if(NOT csv STREQUAL expected)
  message(FATAL_ERROR "the legend's table:\n${csv}\nexpected\n${expected}")
endif()
foreach(file map.png map.svg legend.svg)
  if(NOT EXISTS ${WORK}/${file})
    message(FATAL_ERROR "${file} was not written")
  endif()
endforeach()
if(NOT last MATCHES "note: palette blue-pink: x1 y1 – x2 y1")
  message(FATAL_ERROR "the palette's failed check is not said:\n${last}")
endif()
# A second field that is not there, a table's column likewise; a bad grid or no output is a usage error.
expect_run(1 --layer ${DATA}/shapes.geojson --key name --value rate --value2 nope --png ${WORK}/x.png)
# Both from a table joined on the key; value by alpha fades a scheme, its lowest row most.
file(WRITE ${WORK}/two.tsv "id\tu\tv\n1001\t1\t10\n1003\t2\t20\n1005\t3\t30\n1007\t4\t40\n")
expect_run(0 --layer ${DATA}/shapes.geojson --key fips --values ${WORK}/two.tsv --join id --value u
           --value-by-alpha v --method equal --palette Blues --legend ${WORK}/alpha.csv)
file(READ ${WORK}/alpha.csv csv)
if(NOT csv MATCHES "\n1,1,1,1,2,10,20,2,0.5,#f4f8fc\n.*\n9,3,3,3,4,30,40,1,0.25,#3182bd\nno value,,,,,,,3,,\n")
  message(FATAL_ERROR "the joined table's cells:\n${csv}")
endif()
expect_run(2 --layer ${DATA}/shapes.geojson --key name --value rate --value2 count --bivariate 5 --png ${WORK}/x.png)
expect_run(2 --layer ${DATA}/shapes.geojson --key name --value rate --value2 count)
expect_run(2 --layer ${DATA}/shapes.geojson --key name --value rate --method jenks --png ${WORK}/x.png)
