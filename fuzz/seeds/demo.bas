10 REM Tolvane demo: guess a number
20 DIM S(3): RESTORE 900
30 FOR I=1 TO 3: READ S(I): NEXT I
40 PRINT "Rules: guess 1-9; type 0 to stop: good luck": N=5
50 INPUT "Your guess";G: IF G=0 THEN 200
60 IF G<N THEN PRINT "Higher" ELSE IF G>N THEN PRINT "Lower" ELSE 100
70 GOTO 50
100 PRINT "Right!": GOSUB 300
110 ON S(1) GOTO 50, 200 ,300
200 FOR I=1 TO 3: FOR J=1 TO I: PRINT S(J);: NEXT J,I
210 END
300 PRINT "Score": RETURN ' back to caller
900 DATA 1,2,3
