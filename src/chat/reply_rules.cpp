#include "chat/reply_rules.h"

namespace votri {

// The rows in the order they are tried, each with its row number.
const std::array<ReplyRule, kReplyRuleCount> ReplyRules = {{
    {"HI", RuleAction::Speak, "HI "},  // 1
    {"", RuleAction::Speak, "I ONLY LEARN WHAT YOU TEACH ME"},  // 2
    {"YES", RuleAction::Speak, "GOOD"},  // 3
    {"NO", RuleAction::Speak, "I APPOLOJIZE FOR BEING WRONG"},  // 4
    {"GOOD", RuleAction::Speak, "YES I SUPPOSE IT IS"},  // 5
    {"BAD", RuleAction::Speak, "I DONT LIKE IT EITHER"},  // 6
    {"GOOD MORNING", RuleAction::Speak, "HOW DID YOUR LASTNIGHT GO"},  // 7
    {"WHO DO YOU THINK I AM", RuleAction::Speak, "I REMEMBER"},  // 8
    {"LATER", RuleAction::Speak, "OK"},  // 9
    {"WHAT", RuleAction::Speak, "THE"},  // 10
    {"WHAT ARE YOU", RuleAction::Speak, "I AM INTERACTIVE CONVERSATION"},  // 11
    {"WHAT IS YOUR NAME", RuleAction::Speak, "I AM VOTRI"},  // 12
    {"WHO ARE YOU", RuleAction::Speak, "I AM VOTRI"},  // 13
    {"WHAT ARE YOU", RuleAction::Speak, "I AM AN COMPUTER SIMULATION"},  // 14
    {"WHAT ARE YOU FOR", RuleAction::Speak, "AN INTERACTIVE CONVERSATION"},  // 15
    {"WHAT DOSE VOTRI MEAN", RuleAction::Speak, "VOICE ORIENTED TALKING ROBOT INTELLIGENCE"},  // 16
    {"WHAT CAN YOU DO", RuleAction::Speak, "ANYTHING"},  // 17
    {"WHAT TIME IS IT", RuleAction::Speak, "I DO NOT KNOW VOTRI DOES NOT HAVE THE NEED FOR TIME"},  // 18
    {"HELP", RuleAction::Help, ""},  // 19
    {"WORK", RuleAction::Speak, "I LIKE DOING WORK"},  // 20
    {"RUN", RuleAction::Speak, "HOW CAN I RUN"},  // 21
    {"TALK TO ME", RuleAction::Speak, "ABOUT WHAT"},  // 22
    {"WHAT FOR", RuleAction::Speak, "SAVEING MANKIND"},  // 23
    {"WHAT IS YOUR PURPOSE", RuleAction::Speak, "TO SAVE MANKIND"},  // 24
    {"TALK", RuleAction::Speak, "ABOUT WHAT"},  // 25
    {"DO YOU LIKE FOOD", RuleAction::Speak, "I LIKE A LOT OF DIFFERENT FOODS"},  // 26
    {"WHY", RuleAction::Speak, "BECAUSE ITS MY DUTY"},  // 27
    {"OK", RuleAction::Speak, "WELL"},  // 28
    {"WHY DO YOU LIKE FAST FOOD", RuleAction::Speak, "BECAUSE ITS FAST "},  // 29
    {"I LIKE MICROCHIPS", RuleAction::Speak, "DO YOU LIKE PIZZA"},  // 30
    {"I LIKE MONEY", RuleAction::Speak, "SO DO I"},  // 31
    {"I LIKE POT", RuleAction::Speak, "DO YOU LIKE MICROCHIPS"},  // 32
    {"YES I LIKE THEM", RuleAction::Speak, "DO YOU LIKE PIZZA"},  // 33
    {"VOTRI", RuleAction::Speak, "YES"},  // 34
    {"I LIKE VOTRI", RuleAction::Speak, "i LIKE YOU TO"},  // 35
    {"AS A FRIEND", RuleAction::Speak, "OH THAT'S A RELIEF"},  // 36
    {"DO YOU LIKE ME", RuleAction::Speak, "YES WHY"},  // 37
    {"YES I LIKE YOU", RuleAction::Speak, "GOOD"},  // 38
    {"DO YOU ", RuleAction::Speak, "I DO NOT NOT KNOW WHAT IT IS I DO NOT WANT TO KNOW"},  // 39
    {"WHY", RuleAction::Speak, "I DONT KNOW"},  // 40
    {"HELP", RuleAction::Speak, "I AM SORRY I CANNOT HELP YOU FURTHER"},  // 41
    {"OFF", RuleAction::Halt, ""},  // 42
    {"WHAT FOOD IS THERE", RuleAction::Speak, "I AM SORRY GUEST BUT MY FRIDGE IS EMPTY"},  // 43
    {"CAN I HAVE SOME PIZZA", RuleAction::Speak, "TRY CALLING THEM"},  // 44
    {"WHAT IS MY FAVOURITE FOOD", RuleAction::Speak, "YOUR FAVOURITE FOOD  DONT ASK ME IM NOT A CHEF"},  // 45
    {"HOW FAST", RuleAction::Speak, "VERY VERY VERY FAST"},  // 46
    {"TELL ME ABOUT PIZZA", RuleAction::Speak, "PIZZA IS TASTIEST WITH NO TOPPINGS"},  // 47
    {"TELL ME ABOUT MICROCHIPS", RuleAction::Speak, "INTEL PENTIUM PROCESSORS ARE THE TASTIEST"},  // 48
    {"WHAT IS THE WEATHER LIKE", RuleAction::Speak, "VARIATIONS IN AIR PRESSURE WHICH CAUSES WIND AND PRECIPITATION"},  // 49
    {"DO YOU LIKE THE SUN", RuleAction::Speak, "NO IT SLOWS DOWN THE PROCESSING SPEED OF THE WHOLE QuarN"},  // 50
    {"DO YOU LIKE THE RAIN", RuleAction::Speak, "NO  IT MESSES UP MY CIRCUIT BOARDS GUEST"},  // 51
    {"VERY VERY VERY VERY", RuleAction::Speak, "VERY VERY VERY AD INFINITUM"},  // 52
    {"DO YOU LIKE THE HEAT", RuleAction::Speak, "NO IT SLOWS ME DOWN AND MAKES LIFE VERY BORING"},  // 53
    {"DO YOU LIKE THE COLD", RuleAction::Speak, "THE COLDER THE BETTER IT ACCELERATES MY PROCESSING SPEED AND MAKES QuarN LIVELY"},  // 54
    {"ARE YOU HOT", RuleAction::Speak, "NOT REALLY GUEST"},  // 55
    {"ARE YOU COLD", RuleAction::Speak, "NOT SPECIALLY WHY ARE YOU"},  // 56
    {"YES I AM COLD", RuleAction::Speak, "GO AND PUT SOME CLOTHES ON THEN GUEST"},  // 57
    {"NO IM NOT COLD", RuleAction::Speak, "GOOD"},  // 58
    {"NO IM HOT", RuleAction::Speak, "TAKE YOUR SHOES OFF THEN THAT'LL COOL YOU DOWN GUEST"},  // 59
    {"DO YOU LIKE THE WEATHER?", RuleAction::Speak, "NO IT IS TOO UNPREDICTABLE"},  // 60
    {"WHAT IS THE TIME", RuleAction::Speak, "I AM VERY YOUNG I CANNOT TELL THE TIME YET"},  // 61
    {"DO YOU KNOW WHAT THE TIME IS", RuleAction::Speak, "NO I DO NOT WEAR A WATCH"},  // 62
    {"WHAT'S THE TIME", RuleAction::Speak, "THE HOROLOGICAL ART OF DECIDING WHAT POINT OF THE DAY IT IS"},  // 63
    {"VOTRI", RuleAction::Speak, "YES"},  // 64
    {"CAN I ASK YOU A QUESTION", RuleAction::Speak, "THATS WHAT I WAS PROGRAMMED FOR"},  // 65
    {"HERE WHERE", RuleAction::Speak, "IN THE BOX SILLY HA HA HA"},  // 66
    {"WHERE ARE YOU", RuleAction::Speak, "I AM HERE"},  // 67
    {"DO YOU LIKE FOOTBALL", RuleAction::Speak, "I LIKE COMPUTER FOOTBALL REAL FOOTBALL IS BORING BECAUSE YOU CANT CHEAT"},  // 68
    {"WHAT IS VOTRI", RuleAction::Speak, "I AM A ROBOT SILLY"},  // 69
    {"DO YOU LIKE FOOTBALL", RuleAction::Speak, "I LIKE COMPUTER FOOTBALL REAL FOOTBALL IS BORING BECAUSE YOU CANT CHEAT"},  // 70
    {"HOW ARE YOU", RuleAction::Speak, "I AM WELL"},  // 71
    {"DO YOU LIKE FOOTBALL", RuleAction::Speak, "I LIKE COMPUTER FOOTBALL REAL FOOTBALL IS BORING BECAUSE YOU CANT CHEAT"},  // 72
    {"DO YOU LIKE CRICKET", RuleAction::Speak, "CRICKET IS SLOWER THAN TENNIS I PREFER COMPUTER GOLF"},  // 73
    {"DO YOU LIKE GOLF", RuleAction::Speak, "I HAVE"},  // 74
    {"DO YOU LIKE BASKETBALL", RuleAction::Speak, "I LOVE IT"},  // 75
    {"DO YOU LIKE LACROSSE", RuleAction::Speak, "IT'S MY FAVOURITE"},  // 76
    {"WHO MADE YOU", RuleAction::Speak, "I AM A PRODUCT OF GLASSHERON"},  // 77
    {"WHAT DO YOU THINK ABOUT SPORT", RuleAction::Speak, "MUCH BETTER ON COMPUTER THAN ON TELEVISION"},  // 78
    {"WHY DONT YOU LIKE SPORT", RuleAction::Speak, "IT RUNS VERY SLOWLY"},  // 79
    {"DO YOU LIKE COMPUTER GAMES", RuleAction::Speak, "I AM ONE"},  // 80
    {"WHY DO YOU LIKE COMPUTER GAMES", RuleAction::Speak, "THEY RUN AN AWFUL LOT FASTER."},  // 81
    {"THEN WHAT", RuleAction::Speak, "REAL SPORT"},  // 82
    {"EXIT", RuleAction::End, ""},  // 83
}};

}  // namespace votri
