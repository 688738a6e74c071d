import { CirclePlus } from "lucide-react";
import { lucideDrawing } from "../drawing";

export const qvCirclePlus = lucideDrawing(CirclePlus, "qvCirclePlus");
