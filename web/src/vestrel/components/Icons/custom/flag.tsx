import { Flag } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvFlag = lucideDrawing(Flag, "qvFlag");
