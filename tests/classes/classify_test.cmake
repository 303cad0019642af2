# tintora-classify from the command line: cmake -DCLASSIFY=... -DDATA=... -DWORK=... -P classify_test.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_run code)
  execute_process(COMMAND ${CLASSIFY} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL code)
    message(FATAL_ERROR "tintora-classify ${ARGN}: exit ${rc}, expected ${code}\n${out}${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
  set(last_error "${err}" PARENT_SCOPE)
endfunction()

# Runs it and checks that its output or its error output matches a pattern.
function(expect_said code stream pattern)
  expect_run(${code} ${ARGN})
  if(NOT last_${stream} MATCHES "${pattern}")
    message(FATAL_ERROR "tintora-classify ${ARGN}: the ${stream} does not say \"${pattern}\":\n${last_${stream}}")
  endif()
endfunction()

function(expect_text what actual expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}:\n${actual}\nexpected\n${expected}")
  endif()
endfunction()

# The method's bounds (mapclassify's upper bounds, 75.29), and where the LUT's stop below each class
# lies: midway between the classes (93.015).
expect_run(0 ${DATA}/classes/calemp.csv --column "emp/sq km" --method jenks --colours Blues --out ${WORK}/calemp.cpt)
expect_text("natural breaks of calemp" "${last_output}"
"class\tlower\tupper\tstop\tcount\tshare\tcolour
1\t0.13\t75.29\t0.13\t49\t0.844828\t#eff3ff
2\t75.29\t192.05\t93.015\t3\t0.0517241\t#bdd7e7
3\t192.05\t370.5\t228.49\t4\t0.0689655\t#6baed6
4\t370.5\t722.85\t546.675\t1\t0.0172414\t#3182bd
5\t722.85\t4111.45\t2417.15\t1\t0.0172414\t#08519c
GVF\t0.998435
GADF\t0.887903
")
file(READ ${WORK}/calemp.cpt cpt)
# The edge is written just under the 32-bit float 93.015 (which lies below the decimal), so GMT puts
# the datum 93.015 in the class Tintora does.
if(NOT cpt MATCHES "\t93.014999\t[^\n]*\n93.014999\t")
  message(FATAL_ERROR "the classes are not hard edges in the .cpt:\n${cpt}")
endif()

# A col.tmp with counts; reversed colours; a .lut of "None" stops.
file(WRITE ${WORK}/col.tmp "1,2\r\n2,1\r\n3,1\r\n10,4\r\n")
expect_run(0 ${WORK}/col.tmp --method manual --breaks "5" --colours Greys --reverse --out ${WORK}/two.lut)
expect_text("manual classes of col.tmp" "${last_output}"
"class\tlower\tupper\tstop\tcount\tshare\tcolour
1\t1\t5\t1\t4\t0.5\t#636363
2\t5\t10\t6.5\t4\t0.5\t#f0f0f0
GVF\t0.980198
GADF\t0.909091
")
# Compared byte for byte: a plain read would drop the .lut's CRs.
file(READ ${WORK}/two.lut lut HEX)
string(HEX " 16777215,3\r\n 1, 5, 6513507, 6.5\r\n 6.5, 5, 15790320, 10\r\n 10, 5, 15790320, 10\r\n" wanted)
expect_text("the .lut" "${lut}" "${wanted}")

# Failures: unreadable or unclassable data exit 1, usage errors 2.
expect_run(1 ${WORK}/missing.tmp --method equal)
expect_said(1 error "no column \"nope\"" ${DATA}/classes/calemp.csv --column "nope" --method equal)
file(WRITE ${WORK}/negative.tmp "-1,1\n2,1\n")
expect_said(1 error "above zero" ${WORK}/negative.tmp --method geometric)
expect_run(2 ${WORK}/col.tmp)
expect_run(2 ${WORK}/col.tmp --method nearest)
expect_run(2 ${WORK}/col.tmp --method equal --classes 2.5)
expect_run(2 ${WORK}/col.tmp --method equal --frobnicate)
expect_run(2 ${WORK}/col.tmp --method equal --out ${WORK}/x.png)
expect_run(2 ${WORK}/col.tmp --method equal --colours NoSuchScheme)

# What a method reads comes from its entry: a needed option is asked for, a wrong value refused,
# one the method does not read is noted.
expect_said(2 error "--method fixed needs --width" ${WORK}/col.tmp --method fixed)
expect_run(2 ${WORK}/col.tmp --method stddev --step 2)
expect_said(0 error "--classes is not read by --method stddev" ${WORK}/col.tmp --method stddev --step 0.5 --classes 3)
expect_said(0 output "\n    headtail +Split at the mean" ${WORK}/col.tmp --help)

# What it is given is read, or refused with the reason and exit 1.
file(WRITE ${WORK}/list.txt "329.92\n13.3\n2\n")
expect_said(0 output "\n1\t2\t165.96\t2\t2\t" ${WORK}/list.txt --method equal --classes 2)
# Values the LUT's floats cannot tell apart are classed as the floats: a note says how many merged,
# the counts are those the LUT colours, and the bounds are written in the shortest digits that read
# back (1000000060 is the float 1000000064; the quantiles lie between the floats).
file(WRITE ${WORK}/offset.txt "1000000000\n1000000001\n1000000040\n1000000070\n1000000130\n")
expect_run(0 ${WORK}/offset.txt --method quantile --classes 3)
if(NOT last_error MATCHES "note: [^\n]*offset.txt: 5 distinct values are 3 as the 32-bit floats")
  message(FATAL_ERROR "no note of the merged values:\n${last_error}")
endif()
expect_text("classes of merged values" "${last_output}"
"class\tlower\tupper\tstop\tcount\tshare\tcolour
1\t1e+09\t1000000020\t1e+09\t2\t0.4\t#ffeda0
2\t1000000020\t1000000060\t1000000064\t2\t0.4\t#feb24c
3\t1000000060\t1000000100\t1000000128\t1\t0.2\t#f03b20
GVF\t1
GADF\t1
")
# Pooled classes are the classes of the files concatenated, each file's table counting its share of
# them; pinned classes are one file's, and what lies beyond them is noted.
file(WRITE ${WORK}/a.txt "1\n2\n3\n10\n")
file(WRITE ${WORK}/b.txt "11\n12\n30\n31\n2\n")
file(WRITE ${WORK}/ab.txt "1\n2\n3\n10\n11\n12\n30\n31\n2\n")
expect_run(0 ${WORK}/ab.txt --method jenks --classes 3)
expect_text("natural breaks of the files concatenated" "${last_output}"
"class\tlower\tupper\tstop\tcount\tshare\tcolour
1\t1\t3\t1\t4\t0.444444\t#ffeda0
2\t3\t12\t6.5\t3\t0.333333\t#feb24c
3\t12\t31\t21\t2\t0.222222\t#f03b20
GVF\t0.995864
GADF\t0.934211
")
expect_run(0 ${WORK}/a.txt ${WORK}/b.txt --pooled --method jenks --classes 3)
expect_text("natural breaks of the files pooled" "${last_output}"
"file\t${WORK}/a.txt
class\tlower\tupper\tstop\tcount\tshare\tcolour
1\t1\t3\t1\t3\t0.75\t#ffeda0
2\t3\t12\t6.5\t1\t0.25\t#feb24c
3\t12\t31\t21\t0\t0\t#f03b20
GVF\t0.96
GADF\t0.8

file\t${WORK}/b.txt
class\tlower\tupper\tstop\tcount\tshare\tcolour
1\t1\t3\t1\t1\t0.2\t#ffeda0
2\t3\t12\t6.5\t2\t0.4\t#feb24c
3\t12\t31\t21\t2\t0.4\t#f03b20
GVF\t0.998463
GADF\t0.958333
")
expect_said(0 error "b.txt: 4 objects lie outside the classes of [^\n]*a.txt" ${WORK}/b.txt ${WORK}/a.txt --pinned ${WORK}/a.txt --method equal --classes 2)
expect_said(2 error "several data files take --pooled or --pinned FILE" ${WORK}/a.txt ${WORK}/b.txt --method equal)
# The methods no peer has: exact equal counts, natural breaks with a least count.
expect_said(0 output "\n1\t1\t2\t1\t3\t[^\n]*\n2\t2\t11\t2.5\t3\t[^\n]*\n3\t11\t31\t11.5\t3\t" ${WORK}/ab.txt --method equal-count --classes 3)
expect_said(0 error "2 classes for the 3 asked: no more classes can each hold at least 4 objects" ${WORK}/ab.txt --method jenks --classes 3 --min-count 4)
expect_said(2 error "--min-count takes a number of objects from 0 up" ${WORK}/ab.txt --method jenks --min-count -1)
# A centre by name; standard deviation classes take a diverging set.
expect_said(0 output "\n1\t[^\n]*#f4a582\n" ${WORK}/list.txt --method stddev)
expect_run(0 ${WORK}/list.txt --method equal --classes 2 --centre median)
expect_said(2 error "--centre takes a number, \"mean\" or \"median\"" ${WORK}/list.txt --method equal --centre middle)
file(WRITE ${WORK}/huge.tmp "1,1\n1e39,1\n")
expect_said(1 error "line 2: the value 1e39 is beyond the 32-bit range" ${WORK}/huge.tmp --method equal)
# Stops closer than 0.01 keep apart in a .lut (it keeps full precision): no note says otherwise.
file(WRITE ${WORK}/close.tmp "1,1\n1.001,1\n1.002,1\n1.003,1\n")
expect_run(0 ${WORK}/close.tmp --method equal --classes 3 --out ${WORK}/close.lut)
if(last_error MATCHES "decimals")
  message(FATAL_ERROR "a stale note on the .lut's precision: ${last_error}")
endif()
# Past a file-size limit the LUT is not written, the old file stays, and the message says why.
file(WRITE ${WORK}/limited.lut "old")
execute_process(COMMAND /bin/sh -c "ulimit -f 0 && exec \"$0\" \"$@\"" ${CLASSIFY} ${WORK}/col.tmp --method equal
                        --out ${WORK}/limited.lut
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(READ ${WORK}/limited.lut kept)
if(NOT rc EQUAL 1 OR NOT err MATCHES "limited.lut: the LUT \\([0-9]+ bytes\\) is larger than the file-size limit \\(0 bytes\\)" OR
   NOT kept STREQUAL "old")
  message(FATAL_ERROR "a file-size limit: exit ${rc}, kept \"${kept}\"\n${err}")
endif()
# A layer style needs the layer's field; with it, the classes reach the style whole, labelled by the
# method's bounds as their legend labels them (75.29 and 192.05, not the rounder 100 and 200).
expect_run(2 ${DATA}/classes/calemp.csv --column "emp/sq km" --method jenks --out ${WORK}/calemp.qml)
if(NOT last_error MATCHES "needs --field")
  message(FATAL_ERROR "the missing field is not asked for: ${last_error}")
endif()
expect_run(0 ${DATA}/classes/calemp.csv --column "emp/sq km" --method jenks --colours Blues --out ${WORK}/calemp.sld
           --field density)
file(READ ${WORK}/calemp.sld sld)
string(REGEX MATCHALL "<Rule>" rules "${sld}")
list(LENGTH rules rule_count)
if(NOT rule_count EQUAL 5 OR NOT sld MATCHES "<Title>75.3 – 192.1</Title>" OR NOT sld MATCHES "#08519c")
  message(FATAL_ERROR "the SLD does not hold the five classes:\n${sld}")
endif()
# Quantile bounds that are data values, 1.464 and 1.5, with the decimals that tell them apart; the
# label rule would give 1.47 and 1.6, the roundest numbers up to the next classes' values.
file(WRITE ${WORK}/q.csv "v\n1.2\n1.3\n1.464\n1.47\n1.5\n1.6\n1.8\n")
expect_run(0 ${WORK}/q.csv --column v --method quantile --classes 3 --out ${WORK}/q.qml --field v)
file(READ ${WORK}/q.qml qml)
if(NOT qml MATCHES "label=\"1.200 – 1.464\".*label=\"1.464 – 1.500\".*label=\"1.500 – 1.800\"")
  message(FATAL_ERROR "the style's labels are not the quantile bounds:\n${qml}")
endif()
# A .lut gets its recipe beside it; the recipe makes the same .lut again, byte for byte, and an option
# after it on the command line has the last word. A recipe that cannot be read says where.
expect_run(0 ${DATA}/classes/calemp.csv --column "emp/sq km" --method jenks --classes 4 --colours PuOr --reverse
           --out ${WORK}/kept.lut)
file(READ ${WORK}/kept.classes recipe)
expect_text("the recipe" "${recipe}" "# Tintora classes: tintora-classify DATA --recipe FILE makes them again
method=jenks
classes=4
colours=PuOr
reverse=yes
")
expect_run(0 ${DATA}/classes/calemp.csv --column "emp/sq km" --recipe ${WORK}/kept.classes --out ${WORK}/again.lut)
file(SHA256 ${WORK}/kept.lut kept_hash)
file(SHA256 ${WORK}/again.lut again_hash)
if(NOT kept_hash STREQUAL again_hash)
  message(FATAL_ERROR "the recipe does not make the same .lut again")
endif()
expect_run(0 ${DATA}/classes/calemp.csv --column "emp/sq km" --recipe ${WORK}/kept.classes --classes 3)
string(REGEX MATCHALL "\n[0-9]\t" rows "${last_output}")
list(LENGTH rows row_count)
if(NOT row_count EQUAL 3)
  message(FATAL_ERROR "--classes after --recipe does not win:\n${last_output}")
endif()
file(WRITE ${WORK}/bad.classes "method=jenks\nout=x.lut\n")
expect_run(1 ${DATA}/classes/calemp.csv --recipe ${WORK}/bad.classes)
if(NOT last_error MATCHES "bad.classes: line 2")
  message(FATAL_ERROR "the bad recipe's line is not named: ${last_error}")
endif()

# Two variables: known classes on both axes (x by breaks at 3.5 and 6.5, y equal thirds of 0..90, a
# value on a bound in the lower class), a row of two objects, a row without its second value.
file(WRITE ${WORK}/two.csv "id,a,b,n\n1,1,0,1\n2,2,50,1\n3,3,90,1\n4,4,10,1\n5,5,40,2\n6,6,70,1\n7,7,30,1\n8,8,60,1\n9,9,90,1\n10,9,NA,1\n")
expect_run(0 ${WORK}/two.csv --column a --column b --counts n --method manual --breaks 3.5,6.5 --method2 equal
           --classes 3 --palette green-blue)
expect_text("two variables" "${last_output}"
"cell\tx\ty\tx lower\tx upper\ty lower\ty upper\tcount\tshare\tcolour
1\t1\t1\t1\t3.5\t0\t30\t1\t0.1\t#e8e8e8
2\t2\t1\t3.5\t6.5\t0\t30\t1\t0.1\t#abb4cf
3\t3\t1\t6.5\t9\t0\t30\t1\t0.1\t#6c83b5
4\t1\t2\t1\t3.5\t30\t60\t1\t0.1\t#aecbb3
5\t2\t2\t3.5\t6.5\t30\t60\t2\t0.2\t#7e9b9d
6\t3\t2\t6.5\t9\t30\t60\t1\t0.1\t#4c6e87
7\t1\t3\t1\t3.5\t60\t90\t1\t0.1\t#73ae80
8\t2\t3\t3.5\t6.5\t60\t90\t1\t0.1\t#4f836e
9\t3\t3\t6.5\t9\t60\t90\t1\t0.1\t#2a5a5b
GVF x\t0.9
GVF y\t0.879386
GADF x\t0.7
GADF y\t0.666667
")
expect_said(0 error "line 11" ${WORK}/two.csv --column a --column b --method quantile --classes 4)
# A palette that fails a check says where; what two variables cannot take is refused.
expect_said(0 error "palette blue-pink: x1 y1 – x2 y1: 4.9 ΔE in Protanopia" ${WORK}/two.csv --column a --column b
            --method quantile --classes 3)
expect_said(2 error "--palette nope: give blue-pink, " ${WORK}/two.csv --column a --column b --method equal --classes 3
            --palette nope)
expect_said(2 error "take --classes 3 or 4" ${WORK}/two.csv --column a --column b --method equal --classes 5)
expect_said(2 error "take --classes 3 or 4" ${WORK}/two.csv --column a --column b --method manual --breaks 4 --method2 equal --classes 6)
expect_said(2 error "as a layer style" ${WORK}/two.csv --column a --column b --method equal --classes 3 --out ${WORK}/x.lut)
expect_said(2 error "--colours and --reverse" ${WORK}/two.csv --column a --column b --method equal --classes 3 --reverse)
# The style's rules are on the columns' names unless --field and --field2 name the layer's fields;
# each bound is the largest double that is the bound's float, as the values are classed as floats.
expect_run(0 ${WORK}/two.csv --column a --column b --method manual --breaks 3.5,6.5 --method2 equal --classes 3
           --out ${WORK}/two.qml --field2 B2)
file(READ ${WORK}/two.qml qml)
if(NOT qml MATCHES "label=\"a 3.5 – 6.5, B2 30 – 60\" filter=\"&quot;a&quot; &gt; 3.5000001192092896 AND &quot;a&quot; &lt;= 6.500000238418579 AND &quot;B2&quot; &gt; 30.000000953674316 AND &quot;B2&quot; &lt;= 60.00000190734863\"")
  message(FATAL_ERROR "the middle cell's rule:\n${qml}")
endif()
expect_said(2 error "go with a second --column" ${WORK}/two.csv --column a --method equal --classes 3 --method2 equal)
expect_said(1 error "b: Geometric classes need values above zero" ${WORK}/two.csv --column a --column b --method equal --method2 geometric --classes 3)
expect_said(1 error "no column \"c\"" ${WORK}/two.csv --column a --column c --method equal --classes 3)
# Values near 1e9, where floats lie 64 apart, are classed as the floats they are stored as: 1e9 + 1 and
# 1e9 + 20 are both 1e9, so the first class holds four objects (as doubles it would hold three), and
# the style's labels give the bounds as the table does.
file(WRITE ${WORK}/big.csv "a,b\n999999872,0\n999999936,10\n1000000001,20\n1000000020,30\n1000000064,40\n1000000128,50\n1000000192,60\n")
expect_run(0 ${WORK}/big.csv --column a --column b --method quantile --method2 equal --classes 3 --out ${WORK}/big.qml)
if(NOT last_output MATCHES "\n1\t1\t1\t999999900\t1000000000\t0\t20\t3\t" OR
   NOT last_output MATCHES "\n4\t1\t2\t999999900\t1000000000\t20\t40\t1\t" OR
   NOT last_error MATCHES "a: 7 distinct values are 6 as the 32-bit floats")
  message(FATAL_ERROR "the values near 1e9 are not classed as floats:\n${last_output}${last_error}")
endif()
file(READ ${WORK}/big.qml qml)
if(NOT qml MATCHES "label=\"a 999999900 – 1000000000, b 20 – 40\"")
  message(FATAL_ERROR "the style's labels are not the table's bounds:\n${qml}")
endif()
